// Registering a purchase invoice: the refusals, what a registration writes in "ia", "tt", "sf",
// "nx" and the counters, and two workstations registering at once.
#include "journals/purchase_fixture.h"
#include "support/full_disk_window.h"

#include "common/data_file_dump.h"
#include "common/ui/document_image.h"
#include "common/globals.h"
#include "journals/journal_registration.h"
#include "journals/ui/MCFA.h"
#include "journals/ui/MCFAW.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"

#include <functional>

namespace zenfo::test {
namespace {

using PurchaseInvoice = PurchaseTest;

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
      // The first free protocol is named and goes into the field, which takes the focus.
      {"protocol registered", [](JournalEntry& e) { e.protocol = "7"; },
       "Protocollo già registrato\nPrimo protocollo libero: 42",
       "Errore", "text7", true},
      // Names and codes gone on another workstation since their fields accepted them.
      {"a customer as supplier", [](JournalEntry& e) { e.party = "Rossi Spa"; },
       "\"Rossi Spa\" non è un fornitore del piano dei conti", "Errore", "Text5", true},
      {"account gone", [](JournalEntry& e) { e.lines[1].account = "Spese varie"; },
       "\"Spese varie\" non è un conto del piano dei conti", "Errore", "controp(1)", true},
      {"VAT code gone", [](JournalEntry& e) { e.lines[1].vatCode = "99"; },
       "Il codice iva \"99\" non è nella tabella dei codici iva", "CODICE IVA", "codiva(1)", true},
  };
  expectRefusalsWriteNothing(cases, purchase, [this](JournalEntry& entry, JournalRegistration& done) {
    messages.clear();
    const Outcome outcome = registerPurchaseInvoice(entry, done);
    EXPECT_TRUE(messages.shown().empty());
    return outcome;
  }, purchaseBooks);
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
    const Outcome outcome = registerPurchaseInvoice(entry, done);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString() << outcome.focus.toStdString();
    EXPECT_EQ(addedSince(before), expectedBooks(c.expected));
  }
}

// The window as the operator drives it, field by field.
class PurchaseInvoiceWindow : public PurchaseInvoice {
 protected:
  Form& open() {
    Form* w = openWindow(MCFA::WindowName, [] { return new MCFA; }, OpenMode::Child);
    EXPECT_NE(w, nullptr);
    return *w;
  }
};

TEST_F(PurchaseInvoiceWindow, RegistersUnderTheProposedProtocolClearsTheWindowAndOffersItsImage) {
  workingContext().editParameters().ImageCaptureParam = 11; // purchase documents: asked first
  Form& w = open();
  type(w, "text1", "1005");
  focusControl(w, "text7");
  EXPECT_EQ(w.text("text7"), "42");
  leaveField(w, "text7");
  type(w, "Text2", "A/17");
  type(w, "text3", "0505");
  type(w, "Text5", "Gialli Srl");
  typeLine(w, 0, "Merci c/acquisti", "100", "22");
  typeLine(w, 1, "Consulenze", "50", "10");
  EXPECT_EQ(w.text("importoiva(0)"), "22,00");
  EXPECT_EQ(w.text("Text6"), "177,00");
  EXPECT_EQ(w.text("xxTotImp"), "150,00");
  EXPECT_EQ(w.text("xxTotIva"), "27,00");
  messages.clear();
  messages.answerNext(7);
  const std::vector<std::string> before = purchaseBooks();
  click(w, "command1");

  const std::vector<std::string> added = addedSince(before);
  EXPECT_EQ(added, expectedBooks("purchase_invoice.txt"));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0], (ShownMessage{"Registrare l'immagine del documento?", 36, ""}));
  EXPECT_EQ(ImageDocumentNumber, 42);
  EXPECT_EQ(ImageDocumentKind, 1);
  for (const char* field : {"text7", "Text2", "Text5", "Text6", "controp(0)", "imponibile(0)", "codiva(0)",
                            "importoiva(1)"})
    EXPECT_EQ(w.text(field), "") << field;
  EXPECT_EQ(w.text("text3"), "__/__/____");
  EXPECT_EQ(w.text("xxTotImp"), "0,00");
  processEvents();
  EXPECT_EQ(focusedControl(w), "text1");
  EXPECT_EQ(w.text("text1"), "__/__/2016");
}

TEST_F(PurchaseInvoiceWindow, AWriteFailingAnywhereKeepsTheWindowAndWritesNothing) {
  Form& w = open();
  typePurchaseHeader(w, "A/17", "0505");
  typeLine(w, 0, "Merci c/acquisti", "100", "22");
  typeLine(w, 1, "Consulenze", "50", "10");
  const std::vector<std::string> start = purchaseBooks();
  expectFullDiskKeepsTheWindow(w, "command1", messages, [] { return purchaseBooks(); });
  EXPECT_EQ(addedSince(start), expectedBooks("purchase_invoice.txt"));
  EXPECT_EQ(w.text("Text2"), "");
}

TEST_F(PurchaseInvoiceWindow, TabRunsThroughTheHeaderTheFourteenLinesThenTheButtons) {
  Form& w = open();
  QStringList expected{"text1", "text7", "Text2", "text3", "Text5"};
  for (int i = 0; i <= 13; ++i) expected << LineAccount.arg(i) << LineTaxable.arg(i) << LineVatCode.arg(i);
  expected << "command1" << "Command2" << "text50" << "text200" << "Command5" << "Command6";
  EXPECT_EQ(tabStops(w, "text1"), expected);
}

TEST_F(PurchaseInvoiceWindow, TheProtocolIsProposedOnEveryEntryAndARegisteredOneKeepsTheFocus) {
  Form& w = open();
  type(w, "text1", "1005");
  struct Case {
    QString typed;
    QStringList prompts;
    QString focus;
  };
  const Case cases[] = {
      {"17", {}, "Text2"},
      {"7", {"Protocollo già registrato\nPrimo protocollo libero: 42"}, "text7"},
      {"0007", {"Protocollo già registrato\nPrimo protocollo libero: 42"}, "text7"},
      {"7a", {"Protocollo già registrato\nPrimo protocollo libero: 42"}, "text7"}, // the letter swallowed with a beep
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    messages.clear();
    focusControl(w, "text7");
    EXPECT_EQ(w.text("text7"), "42");
    w.setText("text7", QString());
    typeText(w, "text7", c.typed);
    leaveField(w, "text7");
    processEvents();
    EXPECT_EQ(messages.prompts(), c.prompts);
    // A refusal leaves the first free protocol in the field.
    if (c.focus == "text7") {
      EXPECT_EQ(focusedControl(w), "text7");
      EXPECT_EQ(w.text("text7"), "42");
    }
    EXPECT_EQ(messages.beeps(), int(c.prompts.size()) + (c.typed.endsWith('a') ? 1 : 0));
    // Out of the field, so that the next case enters it again.
    w.setText("text7", QString());
    focusControl(w, "Text2");
  }
}

TEST_F(PurchaseInvoiceWindow, TheComputedFieldsAreLockedAndANonDeductibleCodeIsTold) {
  Form& w = open();
  EXPECT_TRUE(w.lineEdit("Text6")->isReadOnly());
  EXPECT_TRUE(w.lineEdit("importoiva(3)")->isReadOnly());
  doubleClick(w, "importoiva(3)");
  EXPECT_FALSE(w.lineEdit("importoiva(3)")->isReadOnly());
  // Leaving the taxable amount for anywhere goes to the line's VAT code.
  type(w, "imponibile(2)", "10");
  processEvents();
  EXPECT_EQ(focusedControl(w), "codiva(2)");
  messages.clear();
  type(w, "codiva(2)", "22I");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Iva indetraibile", 64, "CODICE IVA"}}));
  EXPECT_EQ(w.text("importoiva(2)"), "2,20");
  EXPECT_EQ(w.text("Text6"), "12,20");
  EXPECT_EQ(w.control("importoiva(2)")->palette().color(QPalette::Base), QColor(224, 224, 224));
}

TEST_F(PurchaseInvoiceWindow, LeavingTheRegistrationDateWarnsOfAPrintedJournalAndRefusesNothing) {
  CounterRecord printed;
  printed.CounterText = "20160531";
  ASSERT_EQ(counterTable().put("giornale", printed, isam::InsertOrReplace), 0);
  Form& w = open();
  struct Case {
    QString typed;
    QStringList prompts;
  };
  for (const Case& c : {Case{"3105", {"Il giornale di contabilità è stato stampato al 31/05/2016"}}, Case{"0106", {}}}) {
    messages.clear();
    type(w, "text1", c.typed);
    processEvents();
    EXPECT_EQ(messages.prompts(), c.prompts) << c.typed.toStdString();
    EXPECT_NE(focusedControl(w), "text1");
  }
}

TEST_F(PurchaseInvoiceWindow, TheSuppliersLastFirstLineOverwritesLineZeroEachTimeTheSupplierIsLeft) {
  JournalRegistration done;
  ASSERT_TRUE(registerPurchaseInvoice(purchase(), done).done());
  Form& w = open();
  for (int pass = 0; pass < 2; ++pass) {
    typeLine(w, 0, "Consulenze", "5", "10");
    type(w, "Text5", "Gialli Srl");
    EXPECT_EQ(w.text("controp(0)"), "Merci c/acquisti") << pass;
    EXPECT_EQ(w.text("codiva(0)"), "22") << pass;
  }
}

// The invoice without accounts: nine lines of taxable amount, code and VAT.
class PurchaseWithoutAccounts : public PurchaseInvoice {
 protected:
  static JournalEntry withoutAccounts() {
    JournalEntry e = purchase();
    e.lines[0] = {"", "100,00", "22", "22,00"};
    e.lines[1] = {"", "50,00", "10", "5,00"};
    return e;
  }
};

TEST_F(PurchaseWithoutAccounts, EveryRefusalWritesNothing) {
  using Change = std::function<void(JournalEntry&)>;
  const struct {
    const char* what;
    Change change;
    QString message;
    QString title;
    QString focus;
  } cases[] = {
      {"no protocol", [](JournalEntry& e) { e.protocol.clear(); }, "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO",
       "Errore", "text7"},
      // The amount is asked for before the balance, whatever the lines hold.
      {"no total", [](JournalEntry& e) { e.totalText.clear(); }, "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA",
       "Errore", "Text6"},
      {"a total without lines",
       [](JournalEntry& e) {
         e.lines = {};
         e.totalText = "-177,00";
       },
       "L'importo del documento non può essere negativo", "Errore", "Text6"},
      {"only a code", [](JournalEntry& e) { e.lines[4] = {"", "", "22", ""}; }, "NON E' STATO INSERITO L'IMPONIBILE",
       "Errore", ""},
      {"VAT and code without taxable",
       [](JournalEntry& e) {
         e.lines[4] = {"", "", "22", "1,00"};
         e.totalText = "178,00";
       },
       "NON E' STATO INSERITO L'IMPONIBILE", "Errore", ""},
      {"taxable without code", [](JournalEntry& e) { e.lines[1].vatCode.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", "codiva(1)"},
      {"VAT without code",
       [](JournalEntry& e) {
         e.lines[4] = {"", "", "", "1,00"};
         e.totalText = "178,00";
       },
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA", "Errore", "codiva(4)"},
  };
  expectRefusalsWriteNothing(cases, withoutAccounts, [](JournalEntry& entry, JournalRegistration& done) {
    return registerJournalDocument(purchaseWithoutAccountsProfile(), entry, done);
  }, purchaseBooks);
}

TEST_F(PurchaseWithoutAccounts, ARegistrationWritesLinesWithoutAccountsAndNoDefault) {
  JournalEntry entry = withoutAccounts();
  entry.lines[5] = entry.lines[0];
  entry.lines[2] = entry.lines[1];
  entry.lines[0] = entry.lines[1] = {};
  const std::vector<std::string> before = purchaseBooks();
  JournalRegistration done;
  ASSERT_TRUE(registerJournalDocument(purchaseWithoutAccountsProfile(), entry, done).done());
  const std::vector<std::string> added = addedSince(before);
  EXPECT_EQ(added, expectedBooks("purchase_without_accounts.txt"));
}

TEST_F(PurchaseInvoiceWindow, TheWindowWithoutAccountsRegistersClearsAndThenOffersTheImage) {
  JournalEntry earlier = purchase();
  earlier.party = "Verdi Spa";
  JournalRegistration registered;
  ASSERT_TRUE(registerPurchaseInvoice(earlier, registered).done()); // Verdi Spa's default: line 0
  Form* opened = openWindow(MCFAW::WindowName, [] { return new MCFAW; }, OpenMode::Child);
  ASSERT_NE(opened, nullptr);
  Form& w = *opened;
  EXPECT_FALSE(w.has("controp(0)"));
  EXPECT_FALSE(w.has("imponibile(9)"));
  type(w, "text1", "1005");
  focusControl(w, "text7");
  leaveField(w, "text7");
  type(w, "Text2", "A/17");
  type(w, "text3", "0505");
  // No default proposed, although the supplier has one.
  type(w, "Text5", "Verdi Spa");
  EXPECT_EQ(w.text("codiva(0)"), "");
  EXPECT_EQ(w.text("imponibile(0)"), "");
  type(w, "imponibile(0)", "100");
  type(w, "codiva(0)", "22");
  EXPECT_EQ(w.text("Text6"), "122,00");
  messages.clear();
  // From a taxable amount, whose leave hands the focus to its code: one click still registers.
  focusControl(w, "imponibile(0)");
  bool offered = false;
  expectImageOffer([&] {
    offered = true;
    for (const char* field : {"text7", "Text2", "Text5", "Text6", "imponibile(0)", "codiva(0)", "importoiva(0)"})
      EXPECT_EQ(w.text(field), "") << field;
    EXPECT_EQ(w.text("xxTotImp"), "0,00");
    EXPECT_EQ(w.text("text1"), "10/05/2016");
  });
  click(w, "command1");
  EXPECT_TRUE(offered);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(ImageDocumentNumber, 43);
  EXPECT_EQ(counter("prot1"), 43);
}

// Two workstations proposing the same protocol: the other registers first, twice in a row. Each
// refusal names the first free protocol at that moment and puts it in the field: the first comes
// from "&Registra", the second from leaving the field the focus was kept in; confirming then
// registers under it.
TEST_F(PurchaseInvoiceWindow, AProtocolTakenMeanwhileIsRefusedEachTimeWithTheNextFreeOneInTheField) {
  Form& w = open();
  type(w, "text1", "1005");
  focusControl(w, "text7");
  ASSERT_EQ(w.text("text7"), "42");
  leaveField(w, "text7");
  type(w, "Text2", "A/17");
  type(w, "text3", "0505");
  type(w, "Text5", "Gialli Srl");
  typeLine(w, 0, "Merci c/acquisti", "100", "22");
  for (const char* taken : {"42", "43"}) {
    SCOPED_TRACE(taken);
    ASSERT_EQ(exitCode(registerElsewhere(registerPurchaseInvoice, taken, QStringLiteral("B/") + taken)), 0);
    const QString next = QString::number(QString(taken).toInt() + 1);
    messages.clear();
    click(w, "command1");
    // Under the same title as the field's own refusal of a taken protocol.
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{
                                    {"Protocollo già registrato\nPrimo protocollo libero: " + next, 48, "Errore"}}));
    EXPECT_EQ(focusedControl(w), "text7");
    EXPECT_EQ(w.text("text7"), next);
    EXPECT_EQ(w.text("imponibile(0)"), "100,00");
  }

  messages.clear();
  click(w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(w.text("Text2"), ""); // registered and cleared for the next document
  EXPECT_EQ(counter("prot1"), 44);
}

// Two workstations registering at once, each with its own connections.
class PurchaseInvoiceWorkstations : public PurchaseInvoice {
 protected:
  static pid_t registerInChild(const QString& protocol, const QString& number) {
    return registerElsewhere(registerPurchaseInvoice, protocol, number);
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
  const std::vector<std::string> added = addedSince(before);
  // One invoice: two journal lines, two typed lines, two due dates, its default, four counters.
  EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& l) { return l.starts_with("[ia]"); }), 2);
  EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& l) { return l.starts_with("[sf]"); }), 2);
  EXPECT_EQ(counter("prot1"), 70);
  EXPECT_EQ(counter("iv"), 41 + 3 * 3);
}

} // namespace
} // namespace zenfo::test
