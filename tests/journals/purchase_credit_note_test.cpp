// Supplier credit notes: registered negated with the earlier-year mark and, by parameter, one
// negative due date; refused in their order; reopened positive to be corrected or cancelled.
#include "journals/purchase_fixture.h"
#include "support/full_disk_window.h"

#include "journals/journal_revision.h"
#include "journals/ui/MCCA.h"
#include "journals/ui/MCFA2.h"

#include <QPointer>

#include <functional>

namespace zenfo::test {
namespace {

class SupplierCreditNote : public PurchaseTest {
 protected:
  // Gialli Srl's credit note "NC/3" of 06/05/2016, protocol 42, registered on 10/05/2016.
  static JournalEntry creditNote() {
    JournalEntry e = purchase();
    e.documentNumber = "NC/3";
    e.documentDate = "06/05/2016";
    return e;
  }
  static Outcome registerCreditNote(const JournalEntry& entry, JournalRegistration& done) {
    return registerJournalDocument(purchaseCreditNoteProfile(), entry, done);
  }
  static std::vector<std::string> addedIn(const std::vector<std::string>& added, const char* file) {
    std::vector<std::string> lines;
    for (const std::string& line : added)
      if (line.starts_with(std::string("[") + file + "]")) lines.push_back(line);
    return lines;
  }
};

TEST_F(SupplierCreditNote, TheWindowRegistersItNegatedThenClearsAndOffersTheImage) {
  workingContext().editParameters().CreditNoteDueDatesParam = 1;
  Form* opened = openWindow(MCCA::WindowName, [] { return new MCCA; }, OpenMode::Child);
  ASSERT_NE(opened, nullptr);
  Form& w = *opened;
  EXPECT_EQ(w.text("Label2"), "N. nota cr.:");
  EXPECT_EQ(w.text("Label3"), "Data n.c.:");
  EXPECT_FALSE(w.has("controp(9)"));
  EXPECT_FALSE(w.isChecked("Check1"));
  type(w, "text1", "1005");
  focusControl(w, "text7");
  EXPECT_EQ(w.text("text7"), "42");
  leaveField(w, "text7");
  type(w, "Text2", "NC/3");
  type(w, "text3", "0605");
  type(w, "Text5", "Gialli Srl");
  typeLine(w, 0, "Merci c/acquisti", "100", "22");
  typeLine(w, 1, "Consulenze", "50", "10");
  EXPECT_EQ(w.text("Text6"), "177,00");
  click(w, "Check1");
  const std::vector<std::string> before = purchaseBooks();
  bool offered = false;
  expectImageOffer([&] {
    offered = true;
    for (const char* field : {"text7", "Text2", "Text5", "Text6", "controp(0)", "imponibile(0)", "importoiva(1)"})
      EXPECT_EQ(w.text(field), "") << field;
    EXPECT_FALSE(w.isChecked("Check1"));
    EXPECT_EQ(ImageDocumentNumber, 42);
    EXPECT_EQ(ImageDocumentKind, 1);
  });
  messages.clear();
  click(w, "command1");
  EXPECT_TRUE(offered);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(addedSince(before), expectedBooks("registered_supplier_credit_note.txt"));
  processEvents();
  EXPECT_EQ(focusedControl(w), "text1");
}

TEST_F(SupplierCreditNote, AWriteFailingAnywhereKeepsTheWindowAndWritesNothing) {
  workingContext().editParameters().CreditNoteDueDatesParam = 1;
  Form* opened = openWindow(MCCA::WindowName, [] { return new MCCA; }, OpenMode::Child);
  ASSERT_NE(opened, nullptr);
  Form& w = *opened;
  typePurchaseHeader(w, "NC/3", "0605");
  typeLine(w, 0, "Merci c/acquisti", "100", "22");
  typeLine(w, 1, "Consulenze", "50", "10");
  click(w, "Check1");
  const std::vector<std::string> start = purchaseBooks();
  expectFullDiskKeepsTheWindow(w, "command1", messages, [] { return purchaseBooks(); });
  EXPECT_EQ(addedSince(start), expectedBooks("registered_supplier_credit_note.txt"));
}

TEST_F(SupplierCreditNote, AProtocolTakenMeanwhileSendsTheFocusBackWhereTheProposalReplacesIt) {
  Form* opened = openWindow(MCCA::WindowName, [] { return new MCCA; }, OpenMode::Child);
  ASSERT_NE(opened, nullptr);
  Form& w = *opened;
  type(w, "text1", "1005");
  type(w, "Text2", "NC/3");
  type(w, "Text5", "Gialli Srl");
  typeLine(w, 0, "Merci c/acquisti", "100", "22");
  // Past the field's own look-up, as when another workstation takes it first.
  w.setText("text7", "7");
  const std::vector<std::string> before = purchaseBooks();
  messages.clear();
  click(w, "command1");
  processEvents();
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{"Protocollo già registrato\nPrimo protocollo libero: 42", 48, "Errore"}}));
  EXPECT_EQ(focusedControl(w), "text7");
  EXPECT_EQ(w.text("text7"), "42");
  EXPECT_EQ(w.text("imponibile(0)"), "100,00");
  EXPECT_EQ(purchaseBooks(), before);
}

TEST_F(SupplierCreditNote, OneOpenNegativeDueDateOnItsDateOnlyByParameterAndTerms) {
  const struct {
    const char* what;
    int16_t param;
    QString supplier;
    bool dueDate;
  } cases[] = {
      {"parameter 0, two instalments", 0, "Gialli Srl", false},
      {"parameter 1, two instalments", 1, "Gialli Srl", true},
      {"parameter 1, no terms", 1, "Verdi Spa", false},
      {"parameter 0, no terms", 0, "Verdi Spa", false},
  };
  int protocol = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    workingContext().editParameters().CreditNoteDueDatesParam = c.param;
    JournalEntry entry = creditNote();
    entry.party = c.supplier;
    entry.protocol = QString::number(++protocol);
    const std::vector<std::string> before = purchaseBooks();
    JournalRegistration done;
    ASSERT_TRUE(registerCreditNote(entry, done).done());
    const std::vector<std::string> dues = addedIn(addedSince(before), "sf");
    if (c.dueDate)
      EXPECT_EQ(dues, std::vector<std::string>{"[sf] 00000001|NC/3|20160506|00063|-177|20160506||0006320160506|rd||"});
    else
      EXPECT_TRUE(dues.empty());
  }
}

TEST_F(SupplierCreditNote, EveryRefusalInItsOrderWritesNothingAndTakesNoNumber) {
  const RefusalCase cases[] = {
      {"no supplier", [](JournalEntry& e) { e.party.clear(); }, "NON E' STATO INSERITO IL FORNITORE", "Errore", "Text5"},
      {"no protocol", [](JournalEntry& e) { e.protocol.clear(); }, "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO",
       "Errore", "text7"},
      // The protocol is looked up before any amount.
      {"protocol registered, no amounts",
       [](JournalEntry& e) {
         e.protocol = "7";
         e.lines = {};
         e.totalText.clear();
       },
       "Protocollo già registrato\nPrimo protocollo libero: 42", "Errore", "text7"},
      {"no total",
       [](JournalEntry& e) {
         e.lines = {};
         e.totalText.clear();
       },
       "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "Errore", "Text6"},
      {"total 0",
       [](JournalEntry& e) {
         e.lines = {};
         e.totalText = "0,00";
       },
       "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "Errore", "Text6"},
      {"typed negative",
       [](JournalEntry& e) {
         e.lines[0] = {"Merci c/acquisti", "-100,00", "22", "-22,00"};
         e.lines[1] = {};
         e.totalText = "-122,00";
       },
       "L'importo del documento non può essere negativo", "Errore", "Text6"},
      {"off balance", [](JournalEntry& e) { e.totalText = "178,00"; }, "1,00", "SBILANCIO", ""},
      {"taxable without code", [](JournalEntry& e) { e.lines[1].vatCode.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", "codiva(1)"},
      {"account without taxable", [](JournalEntry& e) { e.lines[8] = {"Consulenze", "", "", ""}; },
       "E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE", "Errore", "imponibile(8)"},
  };
  workingContext().editParameters().CreditNoteDueDatesParam = 1;
  expectRefusalsWriteNothing(cases, creditNote, registerCreditNote, purchaseBooks);
}

TEST_F(SupplierCreditNote, TwoWorkstationsWithOneProtocolWriteItOnce) {
  const std::vector<std::string> before = purchaseBooks();
  const pid_t first = registerElsewhere(registerCreditNote, "70", "NC/1");
  const pid_t second = registerElsewhere(registerCreditNote, "70", "NC/2");
  EXPECT_EQ(exitCode(first) + exitCode(second), 1);
  EXPECT_EQ(addedIn(addedSince(before), "ia").size(), 2u);
}

// A registered credit note reopened in its revision window.
class SupplierCreditNoteRevision : public SupplierCreditNote {
 protected:
  void SetUp() override {
    SupplierCreditNote::SetUp();
    workingContext().editParameters().CreditNoteDueDatesParam = 1;
    // An invoice of Gialli Srl that carries the credit note's number and date: due dates 1, 2.
    JournalEntry invoice = creditNote();
    invoice.protocol = "40";
    JournalRegistration done;
    ASSERT_TRUE(registerPurchaseInvoice(invoice, done).done());
    // The credit note, typed in lines 0 and 2, on invoices of an earlier year: due date 3.
    JournalEntry note = creditNote();
    note.lines[2] = note.lines[1];
    note.lines[1] = {};
    note.priorYear = true;
    ASSERT_TRUE(registerCreditNote(note, done).done());
    ASSERT_EQ(done.registrationNumber, "00000045");
  }
};

TEST_F(SupplierCreditNoteRevision, ReopensPositiveWithItsMarkAndIsStoredNegatedAgain) {
  const std::vector<std::string> before = purchaseBooks();
  revise<MCCA2>("00000045", [&](Form& w) {
    EXPECT_EQ(w.windowTitle(), "Revisione nota di credito fornitore");
    EXPECT_EQ(w.text("text7"), "42");
    EXPECT_EQ(w.text("Text2"), "NC/3");
    EXPECT_EQ(w.text("text3"), "06/05/2016");
    EXPECT_TRUE(w.isChecked("Check1"));
    EXPECT_EQ(w.text("imponibile(0)"), "100,00");
    EXPECT_EQ(w.text("controp(1)"), "Consulenze");
    EXPECT_EQ(w.text("importoiva(1)"), "5,00");
    EXPECT_EQ(w.text("Text6"), "177,00");
    EXPECT_EQ(w.text("Command2"), "&Elimina");
    EXPECT_EQ(purchaseBooks(), before);
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(purchaseBooks(), expectedBooks("revised_supplier_credit_note.txt"));
}

TEST_F(SupplierCreditNoteRevision, UntickingTheMarkStoresZero) {
  revise<MCCA2>("00000045", [](Form& w) {
    click(w, "Check1");
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "command1");
    EXPECT_TRUE(isClosed(guard));
  });
  const LoadedRegistration again = LoadRegistrationForRevision(purchaseCreditNoteProfile(), "00000048");
  ASSERT_EQ(again.purchaseLines.size(), 2u);
  for (const auto& [key, line] : again.purchaseLines) EXPECT_EQ(line.PriorYearFlag, 0) << key.toStdString();
  EXPECT_FALSE(again.entry.priorYear);
}

TEST_F(SupplierCreditNoteRevision, EliminaRemovesItsLinesAndItsDueDateButNotTheInvoicesOfTheSameNumber) {
  const std::vector<std::string> before = purchaseBooks();
  revise<MCCA2>("00000045", [](Form& w) {
    const QPointer<Form> guard = &w;  // a closed window is gone at the next turn of the loop
    click(w, "Command2");
    EXPECT_TRUE(isClosed(guard));
  });
  std::vector<std::string> gone;
  const std::vector<std::string> after = purchaseBooks();
  for (const std::string& line : before)
    if (std::find(after.begin(), after.end(), line) == after.end()) gone.push_back(line);
  EXPECT_EQ(gone, (std::vector<std::string>{
                      "[ia]  46|05|00042|NC/3|06/05/2016|00063|-100|22| 22|-22|10/05/2016|0|00018||2016051000042|00000045|0|1||",
                      "[ia]  47|05|00042|NC/3|06/05/2016|00063|-50|10| 10|-5|10/05/2016|0|00056||2016051000042|00000045|0|1||",
                      "[sf] 00000003|NC/3|20160506|00063|-177|20160506||0006320160506|rd||",
                  }));
}

TEST_F(SupplierCreditNoteRevision, APaidDueDateBlocksTheRevision) {
  DueDateRecord paid;
  paid.InvoiceNumber = "NC/3";
  paid.InvoiceDate = "20160506";
  paid.PartyKey = "00063";
  paid.DueAmount = -1;
  paid.DueDate = "20160506";
  paid.PaymentDate = "20160510";
  putRecord("sf", "00000009", paid.toRecord(DueBook::Suppliers));
  const std::vector<std::string> before = purchaseBooks();
  LookupText = "00000045";
  Form* w = openWindow(MCCA2::WindowName, [] { return new MCCA2; }, OpenMode::Modal);
  EXPECT_TRUE(w == nullptr || w->isClosed());
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{PaidDueDatesMessage, 48, "Errore"}}));
  EXPECT_EQ(purchaseBooks(), before);
}

} // namespace
} // namespace zenfo::test
