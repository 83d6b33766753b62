// A document's due dates written from its party's terms, found again by party, number and date,
// and replaced in one unit: what lands in "sd" and "sf" field by field, the counters, the cases
// that write nothing, two workstations at once and a write that fails half-way.
#include "common/due_date_generation.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/records/data_files.h"
#include "company_year_fixture.h"
#include "support/expected_text.h"
#include "support/data_seeding.h"
#include "support/failed_sync.h"

#include <QFileInfo>


namespace zenfo::test {
namespace {

// Runs the generation, lookup and replacement of due dates against real archive files and checks
// the stored records, the counters and the messages shown. The base fixture seeds payment terms
// and parties, and each test then generates and compares dumps of the two books. A derived fixture
// adds a book already holding paid, open, carried-over and credit-note entries for the lookup and
// replacement tests. Counter values matter throughout, because the next due date's key comes from
// them.
Currency euros(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

class DueDateGeneration : public CompanyYearTest {
protected:
  void SetUp() override {
    CompanyYearTest::SetUp();
    // The terms file has to exist before terms() can put records into it.
    ASSERT_EQ(datafiles::create(*findDataFile("cpag"), dataFileName("cpag")), 0);
    // The three numbers are instalment count, months to the first due date, and due day. Here
    // 1000,00 dated 15 January 2016 gives three instalments, the first of 333,34 due on 29
    // February, as that month has no 30th.
    terms("30-60-90 FM RB", "rb", 3, 1, 30);
    terms("RIMESSA A VISTA", "rd", 0, 0, 0);
    terms("60 GG DF RB", "rb", 2, 2, 0);
    terms("SOLO DESCRIZIONE", "", 0, 0, 0);
    party("00050", "ROSSI MARIO", "c", "30-60-90 FM RB");
    party("00051", "BIANCHI SPA", "f", "RIMESSA A VISTA");
    party("00052", "VERDI AGENTE", "ag", "60 GG DF RB");
    party("00053", "NERI LUCA", "c", "SOLO DESCRIZIONE");
    // These terms are deliberately not seeded above, so this party refers to a description the
    // table lacks.
    party("00054", "GIALLI SNC", "c", "PAGAMENTO CANCELLATO");
    party("00055", "CLIENTI DIVERSI", "m", "30-60-90 FM RB");
    party("00056", "BANCA SELLA", "cc", "RIMESSA A VISTA");
    party("00057", "BLU SRL", "c", "");
    openInUse<AccountRecord>();
  }

  static void terms(const char* description, const char* kind, int16_t count, int16_t months, int16_t day) {
    PaymentTermsRecord t;
    t.TermsDescription = description;
    t.PaymentKind = kind;
    t.InstalmentCount = count;
    t.MonthsToFirstDue = months;
    t.DueDay = day;
    // Keys cut from the descriptions: no two alike in this fixture.
    put("cpag", std::string(description).substr(0, 4), t.toRecord());
  }

  static void party(const char* key, const char* name, const char* type, const char* paymentTerms) {
    AccountRecord a;
    a.AccountName = name;
    a.AccountType = type;
    a.MastroNumber = QString::fromLatin1(type) == "f" ? "00002" : "00001";
    a.PaymentTerms = paymentTerms;
    put("pc", key, a.toRecord());
  }

  // Keeps the lines of the expected file that start with the book's name and a space, and cuts
  // that prefix off, so one file serves both books. "sd " loses three characters, and what is left
  // must match a dump line exactly.
  static std::vector<std::string> expectedDump(const char* book) {
    std::vector<std::string> lines;
    const QString prefix = QString::fromLatin1(book) + u' ';
    for (const QString& line : expectedLines(__FILE__, QStringLiteral("generated_due_dates.txt")))
      if (line.startsWith(prefix)) lines.push_back(line.mid(prefix.size()).toStdString());
    return lines;
  }

  std::vector<std::string> sd() const { return dump("sd"); }
  // The counter is dereferenced unchecked, so its record must already exist.
  int32_t counterValue(const char* name) const { return counter(name)->CounterValue; }
};

TEST_F(DueDateGeneration, WritesEachPartysDueDatesIntoItsBookFieldByField) {
  EXPECT_TRUE(GenerateDueDates("ROSSI MARIO", euros("1000,00"), "00017", "20160115"));
  // A negative total is not split by the terms: it adds one due date where the same party's
  // invoice above added three.
  EXPECT_TRUE(GenerateDueDates("ROSSI MARIO", euros("-50,00"), "00018", "20160120"));
  EXPECT_TRUE(GenerateDueDates("BIANCHI SPA", euros("244,00"), "A/12", "20160110"));
  EXPECT_TRUE(GenerateDueDates("VERDI AGENTE", euros("0,01"), "7", "20161231"));

  EXPECT_EQ(dump("sd"), expectedDump("sd"));
  EXPECT_EQ(dump("sf"), expectedDump("sf"));
  // Three instalments of the invoice plus one for the credit note.
  EXPECT_EQ(counterValue("scaclird"), 4);
  // One for the supplier and two for the agent, whose due dates go to the supplier book even for a
  // total of one cent.
  EXPECT_EQ(counterValue("scafornrd"), 3);
  EXPECT_TRUE(messages.shown().empty());
}

// Having nothing to write counts as success, so each case returns true. Terms missing from the
// table are the one case that also shows a message.
TEST_F(DueDateGeneration, WritesNothingAndMovesNoCounterWhereThereIsNoReceivable) {
  const struct {
    const char* what;
    const char* party;
    const char* total;
    std::vector<QString> prompts;
  } cases[] = {
      {"a total of nothing", "ROSSI MARIO", "0", {}},
      {"terms that only describe", "NERI LUCA", "100", {}},
      {"terms gone from the table", "GIALLI SNC", "100",
       {"La condizione di pagamento PAGAMENTO CANCELLATO non risulta più registrata"}},
      {"a group", "CLIENTI DIVERSI", "100", {}},
      {"an account", "BANCA SELLA", "100", {}},
      {"a party without terms", "BLU SRL", "100", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so messages left by an earlier case would be counted against
    // the next.
    messages.clear();
    EXPECT_TRUE(GenerateDueDates(c.party, euros(c.total), "00001", "20160301"));
    EXPECT_EQ(messages.prompts(), QStringList(c.prompts.begin(), c.prompts.end()));
    if (!c.prompts.empty()) {
      EXPECT_EQ(messages.shown()[0].style, 48);
    }
    EXPECT_TRUE(dump("sd").empty());
    EXPECT_TRUE(dump("sf").empty());
    EXPECT_EQ(counterValue("scaclird"), 0);
    EXPECT_EQ(counterValue("scafornrd"), 0);
  }
}

// Unlike missing terms, a missing party makes the generation return false.
TEST_F(DueDateGeneration, APartyNotInTheChartIsReportedAndNothingWritten) {
  EXPECT_FALSE(GenerateDueDates("NESSUNO", euros("100"), "00001", "20160301"));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0], errorBox(" 1", "lettura dati", "piano conti", " 64"));
  EXPECT_TRUE(dump("sd").empty());
  EXPECT_EQ(counterValue("scaclird"), 0);
}

TEST_F(DueDateGeneration, ACounterBehindTheBookStepsOnToTheNextFreeKeys) {
  DueDateRecord old;
  // A party other than the one generated for, so the lookup below counts just the new due dates.
  old.PartyKey = "00099";
  for (const char* key : {"00000001", "00000002", "00000004"}) put("sd", key, old.toRecord(DueBook::Customers));
  setCounter("scaclird", 0);

  EXPECT_TRUE(GenerateDueDates("ROSSI MARIO", euros("1000,00"), "00017", "20160115"));
  // With the counter at 0 and keys 1, 2 and 4 taken, the new due dates get 3, 5 and 6. The gap is
  // filled, the old records stay, and the counter ends on the last key used.
  EXPECT_EQ(keysOf(dump("sd")), (std::set<std::string>{"00000001", "00000002", "00000003", "00000004", "00000005", "00000006"}));
  EXPECT_EQ(documentDueDates("ROSSI MARIO", "00017", "20160115").dueDates.size(), 3u);
  EXPECT_EQ(counterValue("scaclird"), 6);
  EXPECT_TRUE(messages.shown().empty());
}

// The disk fails the n-th sync of a generation, for every n: it answers true exactly when the
// document's due dates are in the book, and one written with a failure is told once as not
// confirmed by the disk, never as a failure that would have the registration write them again.
TEST_F(DueDateGeneration, DueDatesTheDiskDidNotConfirmAreWrittenAndToldOnce) {
  int notConfirmed = 0;
  int document = 0;
  // Taken anew inside each attempt, because due dates from earlier successful attempts stay in the
  // book.
  size_t before = 0;
  failEachSyncInTurn(
      [&] {
        before = dump("sd").size();
        messages.clear();
        return GenerateDueDates("ROSSI MARIO", euros("1000,00"), QString::number(++document), "20160115");
      },
      [&](bool generated) {
        // All three instalments or none: a partial document would fail here whichever sync was
        // hit.
        EXPECT_EQ(dump("sd").size(), generated ? before + 3 : before);
        if (generated && !messages.shown().empty()) {
          ++notConfirmed;
          ASSERT_EQ(messages.shown().size(), 1u);
          EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(isam::NotConfirmed)));
        }
      });
  // Without this the test would also pass if no failure ever struck after the due dates were
  // written.
  EXPECT_GT(notConfirmed, 0);
}

TEST_F(DueDateGeneration, TwoProcessesAtOnceEachGetKeysOfTheirOwn) {
  // Being constexpr, it can be read in the lambda below without a capture.
  constexpr int PerProcess = 40; // documents, three due dates each
  runAsWorkstations(2, [] {
    for (int n = 0; n < PerProcess; ++n)
      if (!GenerateDueDates("ROSSI MARIO", euros("1000,00"), QString::number(::getpid()), "20160115")) return false;
    return true;
  });
  const std::vector<std::string> lines = dump("sd");
  EXPECT_EQ(lines.size(), std::size_t(2 * PerProcess * 3));
  // keysOf returns a set, so a key handed out twice would make it smaller than the 240 lines
  // expected.
  EXPECT_EQ(keysOf(lines).size(), lines.size());
  EXPECT_EQ(counterValue("scaclird"), 2 * PerProcess * 3);
}

class DocumentDueDatesTest : public DueDateGeneration {
protected:
  void SetUp() override {
    DueDateGeneration::SetUp();
    // Invoice 00017 of 2016 in three instalments, the first paid; invoice 00017 of the previous
    // year carried over open; another customer's 00017; a credit note of the supplier sharing
    // its invoice's number.
    ASSERT_TRUE(GenerateDueDates("ROSSI MARIO", euros("1000,00"), "00017", "20160115"));
    DueDateRecord carried = due("00050", "00017", "20151120", 80, "20160120");
    // Keys 4 and 5 are put by hand, so the counter is moved to 5 afterwards and the next generated
    // key is 6.
    put("sd", "00000004", carried.toRecord(DueBook::Customers));
    put("sd", "00000005", due("00057", "00017", "20160115", 10, "20160215").toRecord(DueBook::Customers));
    setCounter("scaclird", 5);
    // Overwrites the first generated instalment under its own key with a paid copy of the same
    // amount and due date.
    DueDateRecord first = due("00050", "00017", "20160115", 333.34, "20160229");
    first.PaymentKind = "rb";
    first.PaymentDate = "20160301";
    first.MovementKey = "00000009";
    put("sd", "00000001", first.toRecord(DueBook::Customers));
    ASSERT_TRUE(GenerateDueDates("BIANCHI SPA", euros("244"), "A/12", "20160110"));
    // Same number and date as the invoice, so only the sign of the amount tells key 2 from key 1
    // in the supplier book.
    ASSERT_TRUE(GenerateDueDates("BIANCHI SPA", euros("-44"), "A/12", "20160110"));
  }

  // Builds an open due date: payment date and movement key stay unset. PartyDueKey joins party and
  // due date, such as "0005020160229" for party 00050 due on 29 February 2016.
  static DueDateRecord due(const char* party, const char* number, const char* date, double amount,
                           const char* dueDate) {
    DueDateRecord r;
    r.InvoiceNumber = number;
    r.InvoiceDate = date;
    r.PartyKey = party;
    r.DueAmount = amount;
    r.DueDate = dueDate;
    r.PartyDueKey = QString::fromLatin1(party) + dueDate;
    r.PaymentKind = "rd";
    return r;
  }

  // Keeps the order in which the lookup returned the due dates, so comparisons check order too.
  static std::vector<std::pair<std::string, bool>> keysAndPaid(const DocumentDueDates& found) {
    std::vector<std::pair<std::string, bool>> out;
    for (const DocumentDueDate& d : found.dueDates) out.emplace_back(d.key.toStdString(), d.paid());
    return out;
  }
};

TEST_F(DocumentDueDatesTest, AreThePartysWithTheDocumentsNumberAndDate) {
  using Found = std::vector<std::pair<std::string, bool>>;
  const DocumentDueDates invoice = documentDueDates("ROSSI MARIO", "00017", "20160115");
  ASSERT_TRUE(invoice.ok());
  EXPECT_EQ(invoice.partyKey, "00050");
  // Key 4 has the same party and number but an earlier date, and key 5 belongs to another
  // customer, so both are left out.
  EXPECT_EQ(keysAndPaid(invoice), (Found{{"00000001", true}, {"00000002", false}, {"00000003", false}}));
  EXPECT_TRUE(invoice.anyPaid());
  EXPECT_EQ(keysAndPaid(documentDueDates("ROSSI MARIO", "00017", "20151120")), (Found{{"00000004", false}}));
  EXPECT_EQ(keysAndPaid(documentDueDates("BIANCHI SPA", "A/12", "20160110")), (Found{{"00000001", false}, {"00000002", false}}));
  // BelowZero narrows the match to negative amounts, here the -44 of the credit note.
  EXPECT_EQ(keysAndPaid(documentDueDates("BIANCHI SPA", "A/12", "20160110", DueSelection::BelowZero)),
            (Found{{"00000002", false}}));
  EXPECT_TRUE(documentDueDates("BANCA SELLA", "00017", "20160115").dueDates.empty());
}

TEST_F(DocumentDueDatesTest, ARevisionReplacesTheOpenOnesAndKeepsThePaid) {
  // The old total is left empty: the due dates to replace are found by party, number and date.
  const DueDocument before{"ROSSI MARIO", {}, "00017", "20160115"};
  const DueDocument after{"ROSSI MARIO", euros("600"), "00017", "20160115"};
  ASSERT_TRUE(replaceDocumentDueDates(before, DueSelection::All, after));
  std::vector<std::string> keys;
  for (const DocumentDueDate& d : documentDueDates("ROSSI MARIO", "00017", "20160115").dueDates)
    keys.push_back(d.key.toStdString() + " " + std::to_string(d.record.DueAmount));
  // The new 600 is split in three without deducting the 333,34 already paid. The new keys go on
  // from the counter at 5, and the freed keys 2 and 3 are not used again.
  EXPECT_EQ(keys, (std::vector<std::string>{"00000001 333.340000", "00000006 200.000000", "00000007 200.000000",
                                            "00000008 200.000000"}));
  EXPECT_EQ(documentDueDates("ROSSI MARIO", "00017", "20151120").dueDates.size(), 1u);

  // Deleting the supplier's credit note leaves its invoice's due date.
  ASSERT_TRUE(replaceDocumentDueDates({"BIANCHI SPA", {}, "A/12", "20160110"}, DueSelection::BelowZero, std::nullopt));
  const DocumentDueDates left = documentDueDates("BIANCHI SPA", "A/12", "20160110");
  ASSERT_EQ(left.dueDates.size(), 1u);
  EXPECT_EQ(left.dueDates[0].record.DueAmount, 244);
  // Deleting a due date does not lower the counter.
  EXPECT_EQ(counterValue("scafornrd"), 2);
}

// Deleting the old due dates, writing the new ones and moving the counter must succeed or be
// undone together, wherever the disk fills.
TEST_F(DocumentDueDatesTest, AReplacementThatFailsToWriteLeavesTheBookAsItWas) {
  const std::vector<std::string> book = dump("sd");
  const DueDocument before{"ROSSI MARIO", {}, "00017", "20160115"};
  const DueDocument after{"ROSSI MARIO", euros("600"), "00017", "20160115"};
  // The disk fills after each possible number of writes, until the replacement goes through.
  bool replaced = false;
  // Zero makes the very first write fail, and each round lets one more through. The limit of 200
  // stops the loop if the replacement never succeeds, which the check after it then reports.
  for (int writes = 0; writes < 200 && !replaced; ++writes) {
    SCOPED_TRACE(writes);
    messages.clear();
    isam::setDiskFullAfterWrites(writes);
    replaced = replaceDocumentDueDates(before, DueSelection::All, after);
    // Cleared before anything else, so the fault cannot reach beyond the replacement under test.
    isam::setDiskFullFault(false);
    if (replaced) break;
    EXPECT_EQ(dump("sd"), book);
    EXPECT_EQ(counterValue("scaclird"), 5);
    ASSERT_FALSE(messages.shown().empty());
  }
  EXPECT_TRUE(replaced);
  // Three new keys after 5: the failed rounds used up none.
  EXPECT_EQ(counterValue("scaclird"), 8);
}

} // namespace
} // namespace zenfo::test
