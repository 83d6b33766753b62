// Registering a reverse-charge or intra-EU purchase: its lines in "ia" and its self-assessed VAT
// as one line of "iv", each under its own registration number, all or nothing; the refusals; the
// two windows as the operator drives them; two workstations registering at once.
#include "journals/purchase_fixture.h"

#include "common/data_file_dump.h"
#include "common/ui/document_image.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "journals/purchase_protocol.h"
#include "journals/self_assessed_purchase.h"
#include "journals/ui/self_assessed_window.h"
#include "support/window_driver.h"
#include "support/data_seeding.h"

#include <functional>
#include <map>
#include <numeric>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

// Sales invoice 18 is in "iv" already, protocol 7 in "ia".
class SelfAssessedPurchase : public PurchaseTest {
 protected:
  // Gialli Srl's invoice "A/17" of 05/05/2016 under reverse charge, protocol 42, registered on
  // 10/05/2016, its VAT self-assessed as sales invoice 12 of Rossi Spa.
  static SelfAssessedEntry purchase() {
    SelfAssessedEntry e;
    JournalEntry& p = e.purchase;
    p.registrationDate = "10/05/2016";
    p.protocol = "42";
    p.documentNumber = "A/17";
    p.documentDate = "05/05/2016";
    p.party = "Gialli Srl";
    p.totalText = "183,00";
    p.lines[0] = {"Merci c/acquisti", "100,00", "22", "22,00"};
    p.lines[1] = {"Consulenze", "50,00", "22", "11,00"};
    p.lines[5].vatCode = "22";
    e.salesNumber = "12";
    e.customer = "Rossi Spa";
    return e;
  }

  // Every file a registration may touch, and the counters, one line each.
  static std::vector<std::string> books() {
    std::vector<std::string> lines;
    for (const char* file : {"ia", "iv", "tt", "sf", "sd"})
      for (const std::string& line : dumpDataFile(dataFileName(file))) lines.push_back(std::string("[") + file + "] " + line);
    // Counters are part of the snapshot so that a number used up by a refused registration shows
    // as a difference. A counter that does not exist is listed as -1, which makes its later
    // creation visible as well.
    for (const char* name : {"iv", "dati", "prot1", "scafornrd", "scaclird"})
      lines.push_back(std::string("[pr] ") + name + " " + std::to_string(counter(name).value_or(-1)));
    return lines;
  }
  // A counter that moved counts as an added line too, because its value is part of the text. The
  // expected files can therefore state the new counter values next to the new records.
  static std::vector<std::string> addedSince(const std::vector<std::string>& before) { return addedLines(before, books()); }

  // Whether another handle on "pr", as another workstation has, gets the counters' locks.
  static bool countersFree() {
    int32_t other = 0;
    if (datafiles::open(dataFileName("pr"), other) != 0) return false;
    bool free = true;
    for (const char* name : {"iv", "prot1", "scafornrd", "dati"}) {
      if (VmxLock(other, name) != 0) free = false;
      EXPECT_EQ(VmxUnlock(other, name), 0);
    }
    EXPECT_EQ(datafiles::close(other), 0);
    return free;
  }
};

TEST_F(SelfAssessedPurchase, EveryRefusalWritesNothingTakesNoNumberAndHoldsNoLock) {
  // Each row spoils one thing in a valid purchase. Number fields are compared by value, not by
  // text: protocol "00" counts as missing, and sales number "018" is found as the 18 already in
  // the journal.
  const struct {
    const char* what;
    std::function<void(SelfAssessedEntry&)> change;
    QString message;
    QString title;
    QString focus;
    bool beep;
  } cases[] = {
      {"registration date not of the year", [](SelfAssessedEntry& e) { e.purchase.registrationDate = "31/02/2016"; },
       "La data inserita non è valida", "Errore", "text1", true},
      {"registration date before the document's", [](SelfAssessedEntry& e) { e.purchase.registrationDate = "04/05/2016"; },
       "La data di registrazione è precedente alla data del documento", "", "", true},
      {"no supplier", [](SelfAssessedEntry& e) { e.purchase.party.clear(); }, "NON E' STATO INSERITO IL FORNITORE",
       "Errore", "Text5", true},
      {"protocol 0", [](SelfAssessedEntry& e) { e.purchase.protocol = "00"; },
       "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO", "Errore", "text7", true},
      {"no customer", [](SelfAssessedEntry& e) { e.customer.clear(); }, "NON E' STATO INSERITO IL CLIENTE", "Errore",
       "Text5x", true},
      {"no sales number", [](SelfAssessedEntry& e) { e.salesNumber.clear(); },
       "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", "Errore", "Text2x", true},
      {"no taxable amount",
       [](SelfAssessedEntry& e) {
         for (int i = 0; i < 5; ++i) e.purchase.lines[i] = {};
         e.purchase.totalText.clear();
       },
       "Non è stato inserito nessun imponibile", "Errore", "", false},
      {"lines below 0",
       [](SelfAssessedEntry& e) {
         e.purchase.lines[0] = {"Merci c/acquisti", "-100,00", "22", "-22,00"};
         e.purchase.lines[1] = {};
         // Equal to the lines, -100 - 22, so the entry balances and the refusal is about the sign.
         e.purchase.totalText = "-122,00";
       },
       "L'importo del documento non può essere negativo", "Errore", "Text6", true},
      {"total off by half a cent", [](SelfAssessedEntry& e) { e.purchase.totalText = "183,005"; }, "0,01", "SBILANCIO",
       "", true},
      {"account without taxable", [](SelfAssessedEntry& e) { e.purchase.lines[3] = {"Consulenze", "", "22", ""}; },
       "E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE", "Errore", "imponibile(3)", true},
      {"taxable without account", [](SelfAssessedEntry& e) { e.purchase.lines[1].account.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ", "Errore", "controp(1)", true},
      {"taxable without code", [](SelfAssessedEntry& e) { e.purchase.lines[1].vatCode.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", "codiva(1)", true},
      {"VAT without account",
       [](SelfAssessedEntry& e) {
         e.purchase.lines[4] = {"", "", "22", "1,00"};
         // Raised with the stray VAT, 183 + 1 = 184, to keep the balance from being what refuses
         // the entry.
         e.purchase.totalText = "184,00";
       },
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO", "Errore", "controp(4)", true},
      {"sales code blank", [](SelfAssessedEntry& e) { e.purchase.lines[5].vatCode = "  "; },
       "NON E' STATO INSERITO IL CODICE IVA", "Errore", "codiva(5)", true},
      // Found again under the lock: taken by another workstation since the fields were left.
      {"protocol registered", [](SelfAssessedEntry& e) { e.purchase.protocol = "7"; },
       "Protocollo già registrato\nPrimo protocollo libero: 42", "Errore", "text7", true},
      {"sales number registered", [](SelfAssessedEntry& e) { e.salesNumber = "018"; }, "Fattura già registrata", "",
       "Text2x", true},
      // Names and codes gone, or of another kind, since their fields accepted them.
      {"a customer as supplier", [](SelfAssessedEntry& e) { e.purchase.party = "Rossi Spa"; },
       "\"Rossi Spa\" non è un fornitore del piano dei conti", "Errore", "Text5", true},
      {"account gone", [](SelfAssessedEntry& e) { e.purchase.lines[1].account = "Spese varie"; },
       "\"Spese varie\" non è un conto del piano dei conti", "Errore", "controp(1)", true},
      {"line code gone", [](SelfAssessedEntry& e) { e.purchase.lines[1].vatCode = "99"; },
       "Il codice iva \"99\" non è nella tabella dei codici iva", "CODICE IVA", "codiva(1)", true},
      {"a supplier as customer", [](SelfAssessedEntry& e) { e.customer = "Gialli Srl"; },
       "\"Gialli Srl\" non è un cliente del piano dei conti", "Errore", "Text5x", true},
      {"sales code gone", [](SelfAssessedEntry& e) { e.purchase.lines[5].vatCode = "99"; },
       "Il codice iva \"99\" non è nella tabella dei codici iva", "CODICE IVA", "codiva(5)", true},
  };
  expectRefusalsWriteNothing(cases, purchase, [this](SelfAssessedEntry& entry) {
    messages.clear();
    SelfAssessedRegistration done;
    const Outcome outcome = RegisterSelfAssessedPurchase(entry, done);
    // The registration itself shows nothing: the reason comes back in the outcome, and displaying
    // it is left to the caller. The list was cleared before the call so that earlier messages do
    // not count.
    EXPECT_TRUE(messages.shown().empty());
    // Checked after every refusal, because those found under the lock return from the middle of
    // the work and must still release the counters.
    EXPECT_TRUE(countersFree());
    return outcome;
  }, books);
}

TEST_F(SelfAssessedPurchase, ARegistrationWritesThePurchaseAndTheSalesLineEachUnderItsOwnNumber) {
  // The cases run one after another on the same books, each on top of what the previous one wrote.
  // That is why protocols and sales numbers differ between them, and why changing their order
  // would change the numbers in the expected files.
  const struct {
    const char* what;
    std::function<void(SelfAssessedEntry&)> change;
    const char* expected;
  } cases[] = {
      // R1 42 with its lines 43 and 44, R2 45 with its line 46; due dates on the taxable 150.
      {"purchase", [](SelfAssessedEntry&) {}, "self_assessed_purchase.txt"},
      // Lines 0 and 2 only; a supplier without terms; the document date left blank; a protocol
      // below "prot1" leaving it; a total within half a cent of the lines.
      {"gaps",
       [](SelfAssessedEntry& e) {
         e.purchase.lines[2] = e.purchase.lines[1];
         e.purchase.lines[1] = {};
         e.purchase.party = "Verdi Spa";
         e.purchase.documentDate = "__/__/2016";
         e.purchase.protocol = "30";
         // Off by 0,0049 and accepted, while the refusal test's 183,005 is off by 0,005 and turned
         // away: the limit lies at half a cent.
         e.purchase.totalText = "183,0049";
         e.salesNumber = "7";
       },
       "self_assessed_gaps.txt"},
      // Lines adding up to nothing: R2 is taken all the same, but no sales line is written.
      {"nothing to self-assess",
       [](SelfAssessedEntry& e) {
         e.purchase.lines[1] = {"Consulenze", "-100,00", "22", "-22,00"};
         e.purchase.totalText = "0,00";
         e.purchase.protocol = "43";
         e.salesNumber = "13";
       },
       "self_assessed_nothing.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, so that the comparison shows this registration's lines and not
    // those of the cases before it.
    const std::vector<std::string> before = books();
    SelfAssessedEntry entry = purchase();
    c.change(entry);
    SelfAssessedRegistration done;
    const Outcome outcome = RegisterSelfAssessedPurchase(entry, done);
    // Ends the whole test on failure, as the later cases count on the records and numbers of this
    // one.
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString() << outcome.focus.toStdString();
    EXPECT_EQ(addedSince(before), expectedBooks(c.expected));
    EXPECT_TRUE(countersFree());
  }
}

TEST_F(SelfAssessedPurchase, AFailedWriteAnywhereLeavesNeitherSideWritten) {
  const std::vector<std::string> before = books();
  expectFullDiskLeavesNothing(messages, [this] {
    // Runs at the start of each attempt, so it looks at the locks the attempt before it left
    // behind after its failed write.
    EXPECT_TRUE(countersFree());
    SelfAssessedRegistration done;
    return RegisterSelfAssessedPurchase(purchase(), done);
  }, books);
  // The same expected file as for an undisturbed registration, counters included: the failed
  // attempts used up no numbers, and the attempt that succeeds writes the purchase once.
  EXPECT_EQ(addedSince(before), expectedBooks("self_assessed_purchase.txt"));
}

// The two windows as the operator drives them, field by field.
class SelfAssessedFields : public SelfAssessedPurchase {
 protected:
  // The two windows are separate classes, so the name picks which one to build. From here on the
  // tests see only a Form, which lets the same steps drive either window.
  static Form& open(const QString& name) {
    Form* w = name == MCREVERSE::WindowName
                  ? openWindow(name, [] { return new MCREVERSE; }, OpenMode::Child)
                  : openWindow(name, [] { return new MCINTRA; }, OpenMode::Child);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Everything of purchase() typed in, up to the sales line's code.
  static void typePurchase(Form& w) {
    // VAT amounts and the total are not typed. Leaving a code computes them, 22,00 and 11,00,
    // which brings the total to 183,00 and the sales line to 150,00 and 33,00, the same figures
    // purchase() states outright.
    typePurchaseHeader(w, "A/17", "0505");
    typeLine(w, 0, "Merci c/acquisti", "100", "22");
    typeLine(w, 1, "Consulenze", "50", "22");
    type(w, "Text2x", "12");
    type(w, "Text5x", "Rossi Spa");
    type(w, "codiva(5)", "22");
  }
};

// A class of its own because these tests take the window's name as a parameter, while those of
// SelfAssessedFields are plain TEST_F tests that have none.
class SelfAssessedWindow : public SelfAssessedFields, public ::testing::WithParamInterface<const char*> {};

TEST_P(SelfAssessedWindow, RegistersBothSidesOffersTheImageAndClearsAllButTheDate) {
  workingContext().editParameters().ImageCaptureParam = 11; // purchase documents: asked first
  Form& w = open(GetParam());
  typePurchase(w);
  EXPECT_EQ(w.text("Text6"), "183,00");
  EXPECT_EQ(w.text("imponibile(5)"), "150,00");
  EXPECT_EQ(w.text("importoiva(5)"), "33,00");
  messages.clear();
  // The answer has to be waiting before the click, since the question about the image comes up
  // while the click is being handled.
  messages.answerNext(7);
  const std::vector<std::string> before = books();
  click(w, "command1");

  // Both windows write the same records: nothing tells which one registered.
  EXPECT_EQ(addedSince(before), expectedBooks("self_assessed_purchase.txt"));
  EXPECT_EQ(messages.prompts(), QStringList{"Registrare l'immagine del documento?"});
  EXPECT_EQ(ImageDocumentNumber, 42);
  EXPECT_EQ(ImageDocumentKind, 1);
  for (const QString& field : w.controlNames()) {
    // Only line edits are checked for being blank. The two dates are left out because their masks
    // never read as an empty string; they are compared with their own blank forms below.
    if (qobject_cast<QLineEdit*>(w.control(field)) && field != "text1" && field != "text3") {
      EXPECT_EQ(w.text(field), "") << field.toStdString();
    }
  }
  EXPECT_EQ(w.text("text3"), "__/__/____");
  // The focus is moved through the event queue, so the queue has to run before asking where it
  // ended up.
  processEvents();
  EXPECT_EQ(focusedControl(w), "text1");
  // Day and month are blank again but the year stays, unlike the document date in text3, which
  // loses its year too.
  EXPECT_EQ(w.text("text1"), "__/__/2016");
}

TEST_P(SelfAssessedWindow, ASalesNumberTakenMeanwhileRefusesTheWholeDocumentAndKeepsEveryField) {
  Form& w = open(GetParam());
  typePurchase(w);
  // Another workstation registers sales invoice 12 after the field accepted it.
  SalesJournalRecord other;
  // The journal holds the number padded to five digits, and the "12" typed in the window must be
  // recognised as the same one.
  other.DocumentNumber = "00012";
  other.RegistrationNumber = "00000003";
  putRecord("iv", " 4", other.toRecord());
  const std::vector<std::string> before = books();
  // Taken after typing, so it covers the computed amounts as well. Both lists follow the order of
  // controlNames(), which makes comparing them a comparison field by field.
  const std::vector<QString> typed = [&] {
    std::vector<QString> texts;
    for (const QString& field : w.controlNames()) texts.push_back(w.text(field));
    return texts;
  }();
  messages.clear();
  click(w, "command1");
  processEvents();

  // The clash concerns only the sales side, yet the purchase lines must be missing as well: one
  // document, one outcome.
  EXPECT_EQ(books(), before);
  EXPECT_EQ(messages.prompts(), QStringList{"Fattura già registrata"});
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(focusedControl(w), "Text2x");
  std::vector<QString> after;
  for (const QString& field : w.controlNames()) after.push_back(w.text(field));
  EXPECT_EQ(after, typed);
}

INSTANTIATE_TEST_SUITE_P(BothWindows, SelfAssessedWindow, ::testing::Values("MCREVERSE", "MCINTRA"));

TEST_F(SelfAssessedFields, TabRunsThroughThePurchaseLineByLineThenTheSalesLine) {
  Form& w = open("MCREVERSE");
  QStringList expected{"text1", "text7", "Text2", "text3", "Text5"};
  for (int i = 0; i < 5; ++i)
    expected << QStringLiteral("controp(%1)").arg(i) << QStringLiteral("imponibile(%1)").arg(i)
             << QStringLiteral("codiva(%1)").arg(i);
  // The VAT amounts, the total and the sales line's sums are absent from the expected path, so Tab
  // passes over them. The closing "text1" checks that the path leads from the last button back to
  // the start.
  expected << "Text2x" << "Text5x" << "codiva(5)" << "command1" << "Command2" << "text1";
  focusControl(w, "text1");
  QStringList visited{focusedControl(w)};
  // Bounded by the length of the expected path, so a focus that sticks or goes astray ends in a
  // failed comparison and not in an endless loop.
  while (visited.size() < expected.size()) {
    leaveField(w, visited.back());
    processEvents();
    visited << focusedControl(w);
  }
  EXPECT_EQ(visited, expected);
}

TEST_F(SelfAssessedFields, LineFiveIsAlwaysTheSumsWhateverItsCode) {
  Form& w = open("MCREVERSE");
  typeLine(w, 0, "Merci c/acquisti", "100", "22");
  typeLine(w, 1, "Consulenze", "10,25", "10");
  // 10% of 10,25 is 1,025, and the half cent is rounded up.
  EXPECT_EQ(w.text("importoiva(1)"), "1,03");
  struct Case {
    QString code;
    QStringList prompts;
  };
  // None of the codes may touch the sums: 100 + 10,25 = 110,25 and 22,00 + 1,03 = 23,03. Applying
  // code 10 to the sales line itself would give 11,03. Two of the codes also show a description of
  // their own, which is expected as a prompt.
  for (const Case& c : {Case{"10", {}}, Case{"E10", {"Esente art.10"}}, Case{"22I", {"Iva indetraibile"}}}) {
    SCOPED_TRACE(c.code.toStdString());
    messages.clear();
    type(w, "codiva(5)", c.code);
    EXPECT_EQ(messages.prompts(), c.prompts);
    EXPECT_EQ(w.text("imponibile(5)"), "110,25");
    EXPECT_EQ(w.text("importoiva(5)"), "23,03");
  }
  // An unknown code keeps the focus, with a beep and the reason.
  messages.clear();
  type(w, "codiva(5)", "99");
  processEvents();
  EXPECT_EQ(focusedControl(w), "codiva(5)");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(messages.prompts(), QStringList{"Il codice iva \"99\" non è nella tabella dei codici iva"});
  // A valid code goes in first because the refused one would hold the focus here, and the next
  // steps need to reach other fields.
  w.setText("codiva(5)", "22");
  // Typed over, the sales line's amounts come back as the sums.
  type(w, "imponibile(5)", "5");
  EXPECT_EQ(w.text("imponibile(5)"), "110,25");
  // A double click makes no difference on the sales line: the typed 1 still gives way to the sum.
  doubleClick(w, "importoiva(5)");
  type(w, "importoiva(5)", "1");
  EXPECT_EQ(w.text("importoiva(5)"), "23,03");
}

TEST_F(SelfAssessedFields, TheVatAmountsAreTypedOnlyAfterADoubleClick) {
  Form& w = open("MCINTRA");
  typeLine(w, 2, "Consulenze", "100", "22");
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(w.lineEdit(QStringLiteral("importoiva(%1)").arg(i))->isReadOnly()) << i;
  EXPECT_TRUE(w.lineEdit("Text6")->isReadOnly());
  doubleClick(w, "importoiva(2)");
  EXPECT_FALSE(w.lineEdit("importoiva(2)")->isReadOnly());
  type(w, "importoiva(2)", "21,99");
  EXPECT_EQ(w.text("Text6"), "121,99");
  // The sales line sums the VAT as corrected by hand, not as the rate would give it, so the cent
  // taken off reaches both sides.
  EXPECT_EQ(w.text("importoiva(5)"), "21,99");
}

TEST_F(SelfAssessedFields, ARateZeroCodeLeavesTheTotalStaleAndTheBalanceThenRefuses) {
  Form& w = open("MCREVERSE");
  typePurchase(w);
  messages.clear();
  type(w, "codiva(1)", "E10");
  EXPECT_EQ(messages.prompts(), QStringList{"Esente art.10"});
  EXPECT_EQ(w.text("importoiva(1)"), "");
  EXPECT_EQ(w.text("Text6"), "183,00");
  EXPECT_EQ(w.text("importoiva(5)"), "33,00");
  const std::vector<std::string> before = books();
  messages.clear();
  click(w, "command1");
  // The lines now come to 100 + 22 + 50 = 172 against the 183,00 still standing in the total, and
  // the message states the difference, 11,00.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"11,00", 48, "SBILANCIO"}}));
  EXPECT_EQ(books(), before);
  // The next recomputation puts the total right.
  type(w, "imponibile(1)", "50");
  EXPECT_EQ(w.text("Text6"), "172,00");
  EXPECT_EQ(w.text("importoiva(5)"), "22,00");
}

TEST_F(SelfAssessedFields, NumberFieldsSwallowEveryOtherKeyWithABeep) {
  Form& w = open("MCREVERSE");
  type(w, "text1", "1005");
  for (const char* field : {"text7", "Text2x", "text3"}) {
    SCOPED_TRACE(field);
    focusControl(w, field);
    if (field != QString("text3")) w.setText(field, QString());
    messages.clear();
    typeText(w, field, "1a");
    pressKeypadDecimal(w, field);
    // One beep for the letter and one for the keypad's decimal key; the digit 1 is accepted
    // silently.
    EXPECT_EQ(messages.beeps(), 2);
    // Strips the mask's blanks, slashes and year, so one comparison serves the date field and the
    // plain number fields alike.
    EXPECT_EQ(w.text(field).remove(u'_').remove(u'/').remove("2016"), "1");
    EXPECT_EQ(focusedControl(w), field);
  }
}

TEST_F(SelfAssessedFields, NamesOfAnotherKindAndUnknownCodesAreRefusedAtTheFieldSayingWhy) {
  Form& w = open("MCINTRA");
  // The first three names do exist in the books but as another kind, such as the customer Rossi
  // Spa typed as supplier, so finding the name is not enough to pass.
  const struct {
    const char* field;
    const char* typed;
    ShownMessage shown;
  } cases[] = {
      {"Text5", "Rossi Spa", {"\"Rossi Spa\" non è un fornitore del piano dei conti", 48, "Errore"}},
      {"Text5x", "Gialli Srl", {"\"Gialli Srl\" non è un cliente del piano dei conti", 48, "Errore"}},
      {"controp(0)", "Verdi Spa", {"\"Verdi Spa\" non è un conto del piano dei conti", 48, "Errore"}},
      {"codiva(0)", "99", {"Il codice iva \"99\" non è nella tabella dei codici iva", 48, "CODICE IVA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    messages.clear();
    type(w, c.field, c.typed);
    processEvents();
    EXPECT_EQ(focusedControl(w), c.field);
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{c.shown});
    // Takes the refused text out again, since leaving this field for the next case would otherwise
    // be refused once more.
    w.setText(c.field, QString());
  }
}

TEST_F(SelfAssessedFields, TheSalesNumberAlreadyInTheJournalKeepsTheFocus) {
  Form& w = open("MCINTRA");
  messages.clear();
  type(w, "Text2x", "18");
  processEvents();
  // At the field the message has the title "Errore"; when the registration finds the same clash,
  // its outcome carries the same text with an empty title.
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Fattura già registrata", 48, "Errore"}}));
  EXPECT_EQ(focusedControl(w), "Text2x");
  messages.clear();
  type(w, "Text2x", "19");
  processEvents();
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_NE(focusedControl(w), "Text2x");
}

// Two workstations registering at once, each with its own connections.
class SelfAssessedWorkstations : public SelfAssessedPurchase {
 protected:
  // The parent gets the child's pid back at once, so two calls in a row have both children running
  // together. The child reopens its connections so as not to share the parent's, and leaves
  // through _exit, which skips the cleanup and the remaining tests inherited from the parent. Its
  // exit status is the only result: 0 when registered, 99 when refused.
  static pid_t registerInChild(const QString& protocol, const QString& salesNumber) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    reopenInChild();
    SelfAssessedEntry entry = purchase();
    entry.purchase.protocol = protocol;
    entry.salesNumber = salesNumber;
    SelfAssessedRegistration done;
    ::_exit(RegisterSelfAssessedPurchase(entry, done).done() ? 0 : 99);
  }
  // The number a line's key or registration number stands for.
  static int number(const std::string& text) { return std::stoi(text); }
};

TEST_F(SelfAssessedWorkstations, EachRegistrationsKeysFollowItsOwnNumber) {
  const pid_t first = registerInChild("50", "21");
  const pid_t second = registerInChild("51", "22");
  ASSERT_EQ(exitCode(first), 0);
  ASSERT_EQ(exitCode(second), 0);

  // Registration number -> the keys of its lines, from both journals.
  std::map<int, std::vector<int>> lines;
  // The registration number sits in a different field in each journal, hence the index as a
  // parameter; the key is the first field in both.
  auto collect = [&](const char* file, int registrationField) {
    for (const std::string& line : dumpDataFile(dataFileName(file))) {
      std::vector<std::string> fields;
      std::stringstream in(line);
      for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
      const int registration = number(fields[registrationField]);
      // Leaves out lines whose registration number is 1 or lower, far below the 42 at which the
      // numbers of this test begin.
      if (registration > 1) lines[registration].push_back(number(fields[0]));
    }
  };
  collect("ia", 15);
  collect("iv", 14);
  // Two purchases and two sales lines: four registrations, each R followed at once by its lines,
  // R2 right after its purchase's last line.
  ASSERT_EQ(lines.size(), 4u);
  std::vector<int> order;
  for (auto& [registration, keys] : lines) {
    // The map already yields the registrations in rising order; the keys are sorted because the
    // dump need not list them by number.
    std::sort(keys.begin(), keys.end());
    order.push_back(registration);
    for (int key : keys) order.push_back(key);
  }
  std::vector<int> expected(order.size());
  std::iota(expected.begin(), expected.end(), 42);
  EXPECT_EQ(order, expected);
  EXPECT_EQ(counter("iv"), 41 + 2 * 5);
  // The higher of the two protocols, whichever child finishes last, since a protocol below the
  // counter leaves it alone.
  EXPECT_EQ(counter("prot1"), 51);
}

} // namespace
} // namespace zenfo::test
