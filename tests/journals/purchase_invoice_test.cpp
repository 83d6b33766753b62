// Registering a purchase invoice: the refusals, what a registration writes in "ia", "tt", "sf",
// "nx" and the counters, and two workstations registering at once.
#include "journals/journal_fixture.h"

#include "common/data_file_dump.h"
#include "common/globals.h"
#include "journals/journal_registration.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

class PurchaseInvoice : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    AccountRecord supplier;
    supplier.AccountName = "Gialli Srl";
    supplier.AccountType = "f";
    supplier.MastroNumber = "00002";
    supplier.FullAccountCode = "0000200063";
    supplier.PaymentTerms = "Ri.Ba. 30/60 gg f.m.";
    ASSERT_EQ(VmxPut(AccountFile, "00063", supplier.toRecord(), isam::InsertOnly), 0);
    putAccount("00056", "Consulenze", "cc", "00053", "c");
    setCounter("prot1", 41);
    // Protocol 7 belongs to an earlier invoice.
    PurchaseJournalRecord earlier;
    earlier.ProtocolNumber = "00007";
    earlier.RegistrationNumber = "00000001";
    putRecord("ia", " 3", earlier.toRecord());
    YearDateMask = "__/__/2016";
  }
  void TearDown() override {
    YearDateMask.clear();
    JournalTest::TearDown();
  }
  // Gialli Srl's invoice "A/17" of 05/05/2016, protocol 42, registered on 10/05/2016.
  static JournalEntry purchase() {
    JournalEntry e;
    e.registrationDate = "10/05/2016";
    e.protocol = "42";
    e.documentNumber = "A/17";
    e.documentDate = "05/05/2016";
    e.party = "Gialli Srl";
    e.totalText = "177,00";
    e.lines[0] = {"Merci c/acquisti", "100,00", "22", "22,00"};
    e.lines[1] = {"Consulenze", "50,00", "10", "5,00"};
    return e;
  }
  static std::vector<std::string> purchaseBooks() {
    std::vector<std::string> lines;
    for (const char* file : {"ia", "tt", "sf", "nx"})
      for (const std::string& line : dumpDataFile(dataFileName(file))) lines.push_back(std::string("[") + file + "] " + line);
    for (const char* name : {"iv", "dati", "prot1", "scafornrd"})
      lines.push_back(std::string("[pr] ") + name + " " + std::to_string(counter(name).value_or(-1)));
    return lines;
  }
};

TEST_F(PurchaseInvoice, EveryRefusalWritesNothingAndTakesNoNumber) {
  using Change = std::function<void(JournalEntry&)>;
  const struct {
    const char* what;
    Change change;
    QString message;
    QString title;
    QString focus;
    bool beep;
  } cases[] = {
      {"registration date before the document's", [](JournalEntry& e) { e.registrationDate = "04/05/2016"; },
       "La data di registrazione è precedente alla data del documento", "", "", true},
      {"no supplier", [](JournalEntry& e) { e.party.clear(); }, "NON E' STATO INSERITO IL FORNITORE", "Errore", "Text5",
       true},
      {"no protocol", [](JournalEntry& e) { e.protocol.clear(); }, "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO",
       "Errore", "text7", true},
      {"protocol 0", [](JournalEntry& e) { e.protocol = "000"; }, "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO",
       "Errore", "text7", true},
      {"no taxable amount",
       [](JournalEntry& e) {
         e.lines = {};
         e.totalText = "";
       },
       "Non è stato inserito nessun imponibile", "Errore", "", false},
      {"negative invoice",
       [](JournalEntry& e) {
         e.lines[0] = {"Merci c/acquisti", "-100,00", "22", "-22,00"};
         e.lines[1] = {};
         e.totalText = "-122,00";
       },
       "L'importo del documento non può essere negativo", "Errore", "Text6", true},
      {"off by 0.006", [](JournalEntry& e) { e.totalText = "177,006"; }, "0,01", "SBILANCIO", "", true},
      {"account without taxable", [](JournalEntry& e) { e.lines[3] = {"Consulenze", "", "", ""}; },
       "E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE", "Errore", "imponibile(3)", true},
      {"taxable without account", [](JournalEntry& e) { e.lines[1].account.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ", "Errore", "controp(1)", true},
      {"taxable without code", [](JournalEntry& e) { e.lines[1].vatCode.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", "codiva(1)", true},
      {"VAT without account",
       [](JournalEntry& e) {
         e.lines[13] = {"", "", "22", "1,00"};
         e.totalText = "178,00";
       },
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO", "Errore", "controp(13)", true},
      {"protocol registered", [](JournalEntry& e) { e.protocol = "7"; }, "Protocollo già registrato", "", "", true},
      // Names and codes gone on another workstation since their fields accepted them.
      {"a customer as supplier", [](JournalEntry& e) { e.party = "Rossi Spa"; }, "", "", "Text5", true},
      {"account gone", [](JournalEntry& e) { e.lines[1].account = "Spese varie"; }, "", "", "controp(1)", true},
      {"VAT code gone", [](JournalEntry& e) { e.lines[1].vatCode = "99"; }, "", "", "codiva(1)", true},
  };
  const std::vector<std::string> before = purchaseBooks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    JournalEntry entry = purchase();
    c.change(entry);
    JournalRegistration done;
    const Outcome outcome = RegisterPurchaseInvoice(entry, done);
    ASSERT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.title, c.title);
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_EQ(outcome.beep, c.beep);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(purchaseBooks(), before);
  }
}

TEST_F(PurchaseInvoice, ARegistrationWritesItsLinesDueDatesDefaultAndProtocol) {
  using Change = std::function<void(JournalEntry&)>;
  const struct {
    const char* what;
    Change change;
    const char* expected;
  } cases[] = {
      // The protocol above "prot1" raises it.
      {"invoice", [](JournalEntry&) {}, "purchase_invoice.txt"},
      // Lines 2 and 5 in that order, a line with only a code writing nothing, the default from
      // the empty line 0, a supplier without terms, a protocol below "prot1" leaving it.
      {"gaps, no terms, lower protocol",
       [](JournalEntry& e) {
         e.protocol = "30";
         e.party = "Verdi Spa";
         e.documentDate = "__/__/2016";
         e.lines[5] = e.lines[0];
         e.lines[2] = e.lines[1];
         e.lines[0] = {};
         e.lines[1] = {"", "", "22I", ""};
       },
       "purchase_invoice_gaps.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> before = purchaseBooks();
    JournalEntry entry = purchase();
    c.change(entry);
    JournalRegistration done;
    const Outcome outcome = RegisterPurchaseInvoice(entry, done);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString() << outcome.focus.toStdString();
    std::vector<std::string> added;
    for (const std::string& line : purchaseBooks())
      if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(line);
    EXPECT_EQ(added, expectedBooks(c.expected));
  }
}

// Two workstations registering at once, each with its own connections.
class PurchaseInvoiceWorkstations : public PurchaseInvoice {
 protected:
  static pid_t registerInChild(const QString& protocol, const QString& number) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (auto [prefix, handle] : {std::pair{"pr", &CounterFile}, {"pc", &AccountFile}, {"civa", &VatCodeFile}})
      if (VmxOpen(dataFileName(prefix).toStdString(), 0, 3, *handle, dataFilePassword()) != 0) ::_exit(90);
    JournalEntry entry = purchase();
    entry.protocol = protocol;
    entry.documentNumber = number;
    JournalRegistration done;
    const Outcome outcome = RegisterPurchaseInvoice(entry, done);
    ::_exit(outcome.done() ? 0 : outcome.refused() && outcome.message == "Protocollo già registrato" ? 1 : 99);
  }
  static int exitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
};

TEST_F(PurchaseInvoiceWorkstations, TheCounterEndsAtTheHigherProtocolAndOneProtocolIsWrittenOnce) {
  const pid_t higher = registerInChild("60", "A/1");
  const pid_t lower = registerInChild("50", "A/2");
  EXPECT_EQ(exitCode(higher), 0);
  EXPECT_EQ(exitCode(lower), 0);
  EXPECT_EQ(counter("prot1"), 60);

  const std::vector<std::string> before = purchaseBooks();
  const pid_t first = registerInChild("70", "B/1");
  const pid_t second = registerInChild("70", "B/2");
  EXPECT_EQ(exitCode(first) + exitCode(second), 1);
  std::vector<std::string> added;
  for (const std::string& line : purchaseBooks())
    if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(line);
  // One invoice: two journal lines, two typed lines, two due dates, its default, four counters.
  EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& l) { return l.starts_with("[ia]"); }), 2);
  EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& l) { return l.starts_with("[sf]"); }), 2);
  EXPECT_EQ(counter("prot1"), 70);
  EXPECT_EQ(counter("iv"), 41 + 3 * 3);
}

} // namespace
} // namespace zenfo::test
