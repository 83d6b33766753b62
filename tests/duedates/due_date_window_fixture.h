// The fixture of the due-date window tests: the GUI test driver over company AB's 2016 file set
// as a new company gets it, "pr" and "pc" open in their shared handles as the company choice
// leaves them, the working year's date mask, and parties put into the chart directly.
#pragma once

#include "common/data_file_dump.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "support/gui_test.h"

namespace zenfo::test {

class DueDateWindowTest : public GuiTest {
protected:
  void SetUp() override {
    CompanyCode = QStringLiteral("AB");
    YearDateMask = QStringLiteral("__/__/2016");
    AutoCompleteParam = false;
    FileSetFailure failure;
    ASSERT_TRUE(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet(), &failure)) << failure.status;
    ASSERT_EQ(VmxOpen(dataFileName("pr").toStdString(), 0, 3, CounterFile, dataFilePassword()), 0);
    ASSERT_EQ(VmxOpen(dataFileName("pc").toStdString(), 0, 3, AccountFile, dataFilePassword()), 0);
  }

  static void party(const char* key, const char* name, const char* type) {
    AccountRecord a;
    a.AccountName = name;
    a.AccountType = type;
    ASSERT_EQ(VmxPut(AccountFile, key, a.toRecord(), isam::InsertOnly), 0);
  }

  static std::vector<std::string> book(const char* prefix) { return dumpDataFile(dataFileName(prefix)); }
};

} // namespace zenfo::test
