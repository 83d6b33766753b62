// Changing and deleting one due date: the checks, what a change keeps, and another workstation
// that deletes, pays or holds the same due date meanwhile.
#include "duedates/due_date_change.h"

#include "common/company_year_fixture.h"
#include "common/record_lock_wait.h"
#include "support/lock_held_elsewhere.h"
#include "support/data_seeding.h"

namespace zenfo::test {
namespace {

// Runs rewriteDueDate and removeDueDate against the data files of a company year and reads the
// result back as text lines through dump. Every test starts from the same two due dates, 00000001
// and 00000002, present in both sd and sf. The handle `other` plays a second workstation on sd: a
// test changes, deletes or locks a record through it first, then runs the operation and checks the
// Outcome and the files.
class DueDateChangeTest : public CompanyYearTest {
protected:
  void SetUp() override {
    CompanyYearTest::SetUp();
    DueDateRecord r;
    r.InvoiceNumber = "00017";
    r.InvoiceDate = "20160115";
    r.PartyKey = "00050";
    r.DueAmount = 100;
    r.DueDate = "20160228";
    r.PartyDueKey = "0005020160228";
    r.PaymentKind = "rb";
    for (const char* prefix : {"sd", "sf"}) {
      // The book decides the record's layout, so the same values need one conversion per file: in
      // the dumps below an sd line ends with more fields than an sf line.
      const DueBook book = std::string(prefix) == "sd" ? DueBook::Customers : DueBook::Suppliers;
      put(prefix, "00000001", r.toRecord(book));
      put(prefix, "00000002", r.toRecord(book));
    }
    openFileInto("sd", other);
  }
  void TearDown() override {
    setLockWaitClockForTests({});
    EXPECT_EQ(datafiles::close(other), 0);
  }

  static DueDateChange change(DueBook book = DueBook::Customers) {
    // The amount is typed with a decimal comma and the date day first; they come back from the
    // file as -75.5 and 20160331.
    return {book, "00000001", *Currency::fromText(u"-75,5"), "31/03/2016"};
  }

  int32_t other = 0; // another workstation's handle on "sd"
};

TEST_F(DueDateChangeTest, RefusesAnAmountOfNothingAndAMissingDate) {
  const struct {
    const char* what;
    Currency amount;
    const char* date;
    const char* message;
    const char* focus;
  } cases[] = {
      {"amount 0", {}, "31/03/2016", "Non è stato inserito l'importo", "Text2"},
      {"amount 0 and no date", {}, "", "Non è stato inserito l'importo", "Text2"},
      {"no date", Currency::fromWhole(5), "", "Non è stata inserita la data", "text3"},
      {"the date as preset", Currency::fromWhole(5), "__/__/2016", "Non è stata inserita la data", "text3"},
      {"the blank mask", Currency::fromWhole(5), "__/__/____", "Non è stata inserita la data", "text3"},
  };
  // The amount is checked before the date: the case lacking both expects the amount's message and
  // focus. A date counts as missing while day and month are still mask characters, even with the
  // year filled in.
  const std::vector<std::string> before = dump("sd");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = rewriteDueDate({DueBook::Customers, "00000001", c.amount, c.date});
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_EQ(outcome.title, "Errore");
    EXPECT_EQ(dump("sd"), before);
  }
}

TEST_F(DueDateChangeTest, AChangeRewritesAmountDateAndPartyDueKeyAndKeepsAPaymentMadeMeanwhile) {
  // Paid on the other workstation after the list was filled.
  const Read<DueDateRecord> read = Table<DueDateRecord>("sd", other).find("00000001");
  ASSERT_TRUE(read);
  // The whole record is written back here, so only the two payment fields differ from the seeded
  // one.
  DueDateRecord paid = read.record();
  paid.PaymentDate = "20160301";
  paid.MovementKey = "00000042";
  ASSERT_EQ(Table<DueDateRecord>("sd", other).put("00000001", paid, isam::Rewrite), 0);

  EXPECT_TRUE(rewriteDueDate(change()).done());
  EXPECT_TRUE(rewriteDueDate(change(DueBook::Suppliers)).done());
  // The party due key follows the new date, from 0005020160228 to 0005020160331, while the payment
  // date and movement key written through `other` survive. A rewrite based on values read before
  // the payment would blank them.
  EXPECT_EQ(dump("sd")[0], "00000001|00017|20160115|00050|-75.5|20160331|20160301|0005020160331|rb|00000042|||0|0");
  EXPECT_EQ(dump("sf")[0], "00000001|00017|20160115|00050|-75.5|20160331||0005020160331|rb||");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DueDateChangeTest, ADueDateDeletedElsewhereIsNeitherWrittenNorDeleted) {
  ASSERT_EQ(Table<DueDateRecord>("sd", other).remove("00000001"), 0);
  const std::vector<std::string> before = dump("sd");
  // The braces evaluate left to right, so both operations have run before the first check.
  for (const Outcome& outcome : {rewriteDueDate(change()), removeDueDate(DueBook::Customers, "00000001")}) {
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, "L'operazione non è stata effettuata");
  }
  EXPECT_EQ(dump("sd"), before);

  // With 00000001 already gone this removes the last customer due date; the two in sf must stay.
  EXPECT_TRUE(removeDueDate(DueBook::Customers, "00000002").done());
  EXPECT_TRUE(dump("sd").empty());
  EXPECT_EQ(dump("sf").size(), 2u);
}

TEST_F(DueDateChangeTest, ADueDateHeldElsewhereIsWaitedFor) {
  LockHeldElsewhere elsewhere(other);
  elsewhere.hold("00000001");
  EXPECT_TRUE(rewriteDueDate(change()).done());
  EXPECT_TRUE(elsewhere.released());
  // The first wait ended with the lock released, so it is taken again to make the deletion wait
  // too.
  elsewhere.hold("00000001");
  EXPECT_TRUE(removeDueDate(DueBook::Customers, "00000001").done());
  EXPECT_TRUE(elsewhere.released());
  EXPECT_EQ(dump("sd").size(), 1u);
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
