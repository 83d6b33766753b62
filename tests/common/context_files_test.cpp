// The working context's files: a table asked for by record type opens its file on first use,
// as the file's open procedure does, and the handle stays the context's until the file closes.
#include "common/working_context.h"

#include "common/data_file_access.h"
#include "company_year_fixture.h"
#include "support/stored_record.h"

namespace zenfo::test {
namespace {

using ContextFiles = CompanyYearTest;

TEST_F(ContextFiles, ATableOpensItsFileOnFirstUseAndKeepsIt) {
  put("pc", "00051", [] {
    AccountRecord r;
    r.AccountName = "ROSSI MARIO";
    return r.toRecord();
  }());
  ASSERT_FALSE(workingContext().isOpen<AccountRecord>());
  EXPECT_EQ(storedRecord(workingContext().table<AccountRecord>().find("00051")).AccountName, "ROSSI MARIO");
  const int32_t handle = workingContext().handleOf<AccountRecord>();
  EXPECT_NE(handle, 0);
  EXPECT_EQ(workingContext().table<AccountRecord>().handle(), handle) << "opened a second time";
  workingContext().close<AccountRecord>();
  EXPECT_FALSE(workingContext().isOpen<AccountRecord>());
  EXPECT_TRUE(messages.shown().empty());
}

// A record type two files hold is named by its book; a file of an optional feature is made on
// first use as its open procedure makes it.
TEST_F(ContextFiles, EachTagReachesItsOwnFile) {
  put("sd", "00000001", DueDateRecord{}.toRecord(DueBook::Customers));
  EXPECT_TRUE(workingContext().table<CustomerDues>().find("00000001").ok());
  EXPECT_EQ(workingContext().table<SupplierDues>().find("00000001").status(), isam::NotFound);
  EXPECT_EQ(workingContext().table<CustomerDues>().file().prefix, "sd");
  EXPECT_EQ(workingContext().table<SupplierDues>().file().prefix, "sf");

  removeFile("cc");
  removeFile("cx");
  EXPECT_TRUE(workingContext().table<BankAccountRecord>().find(std::string(CashAccountKey)).ok());
  EXPECT_TRUE(exists("cx"));
  EXPECT_TRUE(messages.shown().empty());
}

// A file that will not open reads as one never opened: nothing is said, every call fails.
// Its open is reported as the file's open procedure reports it, and its table fails with the
// open's status, not as a handle that is no file's (5).
TEST_F(ContextFiles, AFileThatWillNotOpenIsLeftClosed) {
  removeFile("tt");
  IsamStatus = isam::Busy;
  EXPECT_EQ(workingContext().table<EntryLineRecord>().find(" 1").status(), isam::FileMissing);
  EXPECT_FALSE(workingContext().isOpen<EntryLineRecord>());
  EXPECT_EQ(IsamStatus, 7);
  EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{errorBox(" 13", "apertura file", "tt", " 36")});
}

} // namespace
} // namespace zenfo::test
