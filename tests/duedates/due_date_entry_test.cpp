// Registering a due date typed by hand: the checks in their order, what is written field by
// field under which key, a write that fails, and two workstations at once.
#include "duedates/due_date_entry.h"

#include "common/company_year_fixture.h"
#include "support/data_seeding.h"


namespace zenfo::test {
namespace {

// Passes hand-typed entries to registerDueDate and checks the Outcome, the due-date books sd and
// sf, and the counters in pr that supply the keys. SetUp writes one card for each of four account
// types, because the type decides whether a name is accepted as customer or supplier. The tests
// start from a valid customer or supplier entry and alter single fields, so a refusal can be
// traced to the field that was changed. Later tests cover a counter that lags behind, a full disk
// and two processes registering together.
class DueDateEntryTest : public CompanyYearTest {
protected:
  void SetUp() override {
    CompanyYearTest::SetUp();
    party("00050", "ROSSI & FIGLI", "c");
    party("00051", "BIANCHI SPA", "f");
    party("00052", "VERDI AGENTE", "ag");
    party("00053", "BANCA SELLA", "cc");
    openInUse<AccountRecord>();
  }

  // The type is what the checks look at: the tests expect c to pass for a customer, f and ag for a
  // supplier, and cc to be refused for a customer.
  static void party(const char* key, const char* partyName, const char* type) {
    AccountRecord a;
    a.AccountName = partyName;
    a.AccountType = type;
    put("pc", key, a.toRecord());
  }

  // The customers and directRemittance flags keep their defaults here, which the tests below
  // expect to lead to the sd book and the payment kind rd.
  static DueDateEntry customerEntry() {
    DueDateEntry e;
    e.partyName = "ROSSI & FIGLI";
    e.customerNumber = "12";
    e.invoiceDate = "15/01/2016";
    e.amount = Currency::fromWhole(100);
    e.dueDate = "28/02/2016";
    return e;
  }
  static DueDateEntry supplierEntry() {
    DueDateEntry e = customerEntry();
    // Starting from the customer entry, both flags are switched and the number moves to the
    // supplier field, which takes free text such as FT 2016/0001.
    e.customers = false;
    e.directRemittance = false;
    e.partyName = "BIANCHI SPA";
    e.customerNumber.clear();
    e.supplierNumber = "FT 2016/0001";
    return e;
  }

  std::vector<std::string> files() const {
    std::vector<std::string> all;
    // The counters in pr are included so that a refused entry that used up a number would show as
    // a difference. The inner parentheses matter: prefix is a plain char pointer, and adding ' '
    // to it directly would move the pointer instead of joining text.
    for (const char* prefix : {"sd", "sf", "pr"})
      for (std::string& line : dump(prefix)) all.push_back(prefix + (' ' + line));
    return all;
  }
};

TEST_F(DueDateEntryTest, RefusesInTheOrderOfTheChecksAndWritesNothing) {
  const struct {
    const char* what;
    // Applied to a fresh customer entry. Several cases break two fields at once, and the expected
    // message then shows which check comes first: number 0 together with amount 0 must report the
    // number.
    std::function<void(DueDateEntry&)> change;
    const char* message; // "" for a beep alone
    const char* focus;
  } cases[] = {
      {"a number above 99999", [](DueDateEntry& e) { e.customerNumber = "100000"; e.partyName.clear(); }, "", "Text2"},
      {"no name", [](DueDateEntry& e) { e.partyName.clear(); }, "NON E' STATO INSERITO IL CLIENTE", "text1"},
      {"no name for a supplier",
       [](DueDateEntry& e) { e = supplierEntry(); e.partyName.clear(); }, "NON E' STATO INSERITO IL CLIENTE", "text1"},
      {"no name before no amount",
       [](DueDateEntry& e) { e.partyName.clear(); e.amount = {}; }, "NON E' STATO INSERITO IL CLIENTE", "text1"},
      {"number 0", [](DueDateEntry& e) { e.customerNumber = "0"; e.amount = {}; },
       "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", "Text2"},
      {"no number", [](DueDateEntry& e) { e.customerNumber.clear(); }, "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", "Text2"},
      {"invoice date empty", [](DueDateEntry& e) { e.invoiceDate.clear(); }, "NON E' STATA INSERITA LA DATA DELLA FATTURA", "text3"},
      {"invoice date as preset", [](DueDateEntry& e) { e.invoiceDate = "__/__/2016"; e.dueDate.clear(); },
       "NON E' STATA INSERITA LA DATA DELLA FATTURA", "text3"},
      {"invoice date blank mask", [](DueDateEntry& e) { e.invoiceDate = "__/__/____"; },
       "NON E' STATA INSERITA LA DATA DELLA FATTURA", "text3"},
      {"amount 0", [](DueDateEntry& e) { e.amount = {}; e.dueDate.clear(); }, "NON E' STATO INSERITO L'IMPORTO", "Text4"},
      {"due date as preset", [](DueDateEntry& e) { e.dueDate = "__/__/2016"; }, "NON E' STATA INSERITA LA DATA DELLA SCADENZA", "Text5"},
      {"a supplier as customer", [](DueDateEntry& e) { e.partyName = "BIANCHI SPA"; }, "", "text1"},
      {"a customer as supplier", [](DueDateEntry& e) { e = supplierEntry(); e.partyName = "ROSSI & FIGLI"; }, "", "text1"},
      {"an agent as customer", [](DueDateEntry& e) { e.partyName = "VERDI AGENTE"; }, "", "text1"},
      {"an account", [](DueDateEntry& e) { e.partyName = "BANCA SELLA"; }, "", "text1"},
      {"a name not in the chart", [](DueDateEntry& e) { e.partyName = "NESSUNO"; }, "", "text1"},
  };
  const std::vector<std::string> before = files();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DueDateEntry entry = customerEntry();
    c.change(entry);
    const Outcome outcome = registerDueDate(entry);
    EXPECT_TRUE(outcome.refused());
    EXPECT_TRUE(outcome.beep);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.focus, c.focus);
    // Cases with an empty message expect just the beep and the focus, so style and title are
    // compared only when there is a text.
    if (*c.message) {
      EXPECT_EQ(outcome.style, 48);
      EXPECT_EQ(outcome.title, "Errore");
    }
    EXPECT_EQ(files(), before);
  }
}

TEST_F(DueDateEntryTest, WritesOneOpenDueDateUnderTheCountersNextNumber) {
  // An agent is accepted on the supplier side, and a supplier entry may lack its invoice number:
  // the second sf line below has that field empty.
  DueDateEntry agent = supplierEntry();
  agent.partyName = "VERDI AGENTE";
  agent.supplierNumber.clear();
  agent.amount = -*Currency::fromText(u"12,5");
  DueDateEntry remittance = supplierEntry();
  remittance.directRemittance = true;
  DueDateEntry bankReceipt = customerEntry();
  bankReceipt.directRemittance = false;

  // Three entries go to each book in mixed order. Each book numbers its own, so both end at
  // 00000003 instead of sharing one series up to 6.
  for (const DueDateEntry& entry : {customerEntry(), customerEntry(), bankReceipt, supplierEntry(), agent, remittance})
    EXPECT_TRUE(registerDueDate(entry).done());

  // The customer number 12 is stored padded as 00012. The payment kind follows directRemittance:
  // rd when it is set, rb when it is not, as in the third line.
  EXPECT_EQ(dump("sd"), (std::vector<std::string>{
                            "00000001|00012|20160115|00050|100|20160228||0005020160228|rd||||0|0",
                            "00000002|00012|20160115|00050|100|20160228||0005020160228|rd||||0|0",
                            "00000003|00012|20160115|00050|100|20160228||0005020160228|rb||||0|0"}));
  EXPECT_EQ(dump("sf"), (std::vector<std::string>{
                            "00000001|FT 2016/0001|20160115|00051|100|20160228||0005120160228|rb||",
                            "00000002||20160115|00052|-12.5|20160228||0005220160228|rb||",
                            "00000003|FT 2016/0001|20160115|00051|100|20160228||0005120160228|rd||"}));
  EXPECT_EQ(counter("scaclird")->CounterValue, 3);
  EXPECT_EQ(counter("scafornrd")->CounterValue, 3);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DueDateEntryTest, ACounterBehindTheFileLandsOnTheNextFreeKey) {
  // The counter has not moved yet and would give 1. Since 1 and 2 are taken, the entry must land
  // on 3, and the counter must be left at 3 as well.
  put("sd", "00000001", DueDateRecord{}.toRecord(DueBook::Customers));
  put("sd", "00000002", DueDateRecord{}.toRecord(DueBook::Customers));
  const Outcome outcome = registerDueDate(customerEntry());
  EXPECT_TRUE(outcome.done());
  EXPECT_EQ(outcome.key, "00000003");
  EXPECT_EQ(counter("scaclird")->CounterValue, 3);
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DueDateEntryTest, AFailedWriteIsReportedAndWritesNoDueDate) {
  bool registered = false;
  // Each round lets one more write through before the disk counts as full, so the failure moves
  // forward step by step until a registration succeeds. If none does within 100 rounds, the
  // assertion after the loop fails.
  for (int writes = 0; writes < 100 && !registered; ++writes) {
    SCOPED_TRACE(writes);
    // Without this, a message from an earlier round would satisfy the check that this failure was
    // reported.
    messages.clear();
    isam::setDiskFullAfterWrites(writes);
    const Outcome outcome = registerDueDate(customerEntry());
    isam::setDiskFullFault(false);
    registered = outcome.done();
    if (registered) break;
    EXPECT_TRUE(outcome.failed());
    EXPECT_TRUE(dump("sd").empty());
    EXPECT_FALSE(messages.shown().empty()); // reported where it failed
  }
  ASSERT_TRUE(registered);
  EXPECT_EQ(dump("sd").size(), 1u);
}

TEST_F(DueDateEntryTest, TwoProcessesAtOnceGetKeysOfTheirOwn) {
  constexpr int PerProcess = 150;
  // Each process stops with false at its first failed registration. The lambda needs no capture,
  // since PerProcess is a constant and customerEntry is static.
  runAsWorkstations(2, [] {
    for (int n = 0; n < PerProcess; ++n)
      if (!registerDueDate(customerEntry()).done()) return false;
    return true;
  });
  const std::vector<std::string> lines = dump("sd");
  // Two runs of 150 must leave 300 lines; an entry overwritten by the other process would make the
  // count fall short.
  EXPECT_EQ(lines.size(), std::size_t(2 * PerProcess));
  EXPECT_EQ(keysOf(lines).size(), lines.size());
}

} // namespace
} // namespace zenfo::test
