#include "journals/journal_fixture.h"

#include "common/data_file_images.h"
#include "common/ui/document_image.h"
#include "common/globals.h"
#include "common/records/coding_records.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "journals/journal_mechanics.h"
#include "journals/journal_registration.h"
#include "journals/journal_revision.h"
#include "journals/ui/mcfv.h"
#include "journals/ui/mcfv2.h"

#include <functional>

namespace zenfo::test {
namespace {

std::vector<std::string> section(const std::vector<std::string>& books, const std::string& file) {
  std::vector<std::string> lines;
  bool in = false;
  for (const std::string& line : books) {
    if (line.starts_with('[')) {
      in = line == "[" + file + "]";
      continue;
    }
    if (in) lines.push_back(line);
  }
  return lines;
}

class CreditNote : public JournalTest {
 protected:
  // Credit note 30 of "Rossi Spa": the lines of invoice(), typed positive as printed.
  static JournalEntry creditNote() {
    JournalEntry e = invoice();
    e.documentNumber = "30";
    return e;
  }
};

TEST_F(CreditNote, RefusalsComeInTheirOrderAndWriteNothing) {
  using Change = std::function<void(JournalEntry&)>;
  const struct {
    const char* what;
    Change change;
    QString message;
    QString title;
    QString focus;
  } cases[] = {
      {"an invoice's number", [](JournalEntry& e) { e.documentNumber = "18"; }, "Fattura già registrata", "Errore",
       "Text2"},
      {"an invoice's number on the sectional register",
       [](JournalEntry& e) {
         e.documentNumber = "18";
         e.sectional = true;
         putRecord("iv", " 3", [] {
           SalesJournalRecord r;
           r.DocumentNumber = "20018";
           r.RegistrationNumber = "00000002";
           return r.toRecord();
         }());
       },
       "Fattura già registrata", "Errore", "Text2"},
      // The total is looked at before the balance: empty lines with it empty are no credit note.
      {"no total",
       [](JournalEntry& e) {
         e.totalText.clear();
         e.lines = {};
       },
       "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA", "Errore", "Text6"},
      {"a total of 0", [](JournalEntry& e) { e.totalText = "0,00"; }, "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA",
       "Errore", "Text6"},
      {"a total without lines", [](JournalEntry& e) { e.lines = {}; }, "177,00", "SBILANCIO", ""},
      // A text no field could read is refused where it stands, never taken as 0.
      {"a total that is no amount", [](JournalEntry& e) { e.totalText = "1.234.56"; },
       "L'importo inserito non è valido", "Errore", "Text6"},
      {"a line's VAT that is no amount", [](JournalEntry& e) { e.lines[1].vatText = "1,23.56"; },
       "L'importo inserito non è valido", "Errore", "importoiva(1)"},
      // Negative lines would be stored positive and reopen as an invoice.
      {"a negative credit note",
       [](JournalEntry& e) {
         e.lines[0] = {"Fitti attivi", "-100,00", "22", "-22,00"};
         e.lines[1] = {};
         e.totalText = "-122,00";
       },
       "L'importo del documento non può essere negativo", "Errore", "Text6"},
      {"VAT without its code", [](JournalEntry& e) { e.lines[1].vatCode.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "Errore", "codiva(1)"},
      // Names and codes gone since their fields were left say so as their fields would.
      {"a code no longer in the table", [](JournalEntry& e) { e.lines[1].vatCode = "ZZ"; },
       "Il codice iva \"ZZ\" non è nella tabella dei codici iva", VatCodeTitle, "codiva(1)"},
      {"a customer no longer in the chart", [](JournalEntry& e) { e.party = "Nessuno"; },
       "\"Nessuno\" non è un cliente del piano dei conti", "Errore", "Text5"},
      {"an account no longer in the chart", [](JournalEntry& e) { e.lines[0].account = "Nessuno"; },
       "\"Nessuno\" non è un conto del piano dei conti", "Errore", "controp(0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JournalEntry entry = creditNote();
    c.change(entry);
    const std::vector<std::string> before = books();
    JournalRegistration done;
    const Outcome outcome = RegisterCustomerCreditNote(entry, done);
    ASSERT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.title, c.title);
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_EQ(books(), before);
  }
}

TEST_F(CreditNote, OneOpenDirectRemittanceOfTheNegatedAmountOnlyWhenTheParameterAsks) {
  // Terms in three instalments that only describe how the customer pays: no payment kind.
  PaymentTermsRecord described;
  described.TermsDescription = "Bonifico in tre rate";
  described.InstalmentCount = 3;
  described.MonthsToFirstDue = 1;
  int32_t terms = 0;
  ASSERT_EQ(datafiles::open(DataPath + "cpag", terms), 0);
  ASSERT_EQ(Table<PaymentTermsRecord>("cpag", terms).put("0009", described, isam::InsertOnly), 0);
  EXPECT_EQ(datafiles::close(terms), 0);
  putParty("00064", "Neri Snc", "Bonifico in tre rate");
  const struct {
    int param;
    const char* customer;
    bool splitPayment;
    std::vector<std::string> dueDates;
  } cases[] = {
      {0, "Rossi Spa", false, {}},
      {0, "Rossi Spa", true, {}},
      {1, "Bianchi Srl", false, {}},
      {1, "Neri Snc", false, {}},
      {1, "Rossi Spa", false, {"00000001|00030|20160505|00062|-177|20160505||0006220160505|rd||||0|0"}},
      // Under split payment the customer owes the taxable amounts only.
      {1, "Rossi Spa", true, {"00000001|00030|20160505|00062|-150|20160505||0006220160505|rd||||0|0"}},
  };
  int number = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.customer << " " << c.splitPayment);
    workingContext().editParameters().CreditNoteDueDatesParam = c.param;
    JournalEntry entry = creditNote();
    entry.documentNumber = QString::number(number++);
    entry.party = c.customer;
    entry.splitPayment = c.splitPayment;
    std::vector<std::string> expected = c.dueDates;
    for (std::string& due : expected) due.replace(9, 5, entry.documentNumber.rightJustified(5, '0').toStdString());
    const std::vector<std::string> before = section(books(), "sd");
    JournalRegistration done;
    ASSERT_TRUE(RegisterCustomerCreditNote(entry, done).done());
    std::vector<std::string> added;
    for (const std::string& line : section(books(), "sd"))
      if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(line.substr(8));
    for (std::string& due : expected) due = due.substr(8);
    EXPECT_EQ(added, expected);
  }
}

class CreditNoteWindow : public JournalTest {
 protected:
  static void type(Form& w, const QString& field, const QString& text) {
    focusControl(w, field);
    if (field != "text1" && field != "text3") w.setText(field, QString());
    typeText(w, field, text);
    leaveField(w, field);
  }
  static void typeLine(Form& w, int line, const QString& account, const QString& taxable, const QString& code) {
    type(w, QStringLiteral("controp(%1)").arg(line), account);
    type(w, QStringLiteral("imponibile(%1)").arg(line), taxable);
    type(w, QStringLiteral("codiva(%1)").arg(line), code);
  }
  void revise(const QString& number, std::function<void(Form&)> action) {
    LookupText = number;
    modals.expect(mccv2::WindowName, std::move(action));
    openWindow(mccv2::WindowName, [] { return new mccv2; }, OpenMode::Modal);
    EXPECT_TRUE(modals.allUsed());
  }
  // The credit note typed in mccv with the earlier year's box ticked, registered as "00000042".
  void registerThroughTheWindow() {
    workingContext().editParameters().CreditNoteDueDatesParam = 1;
    Form* w = openWindow(mccv::WindowName, [] { return new mccv; }, OpenMode::Child);
    ASSERT_NE(w, nullptr);
    type(*w, "text1", "1005");
    type(*w, "Text2", "30");
    type(*w, "text3", "0505");
    type(*w, "Text5", "Rossi Spa");
    // No proposal of the customer's last line on a credit note.
    EXPECT_EQ(w->text("controp(0)"), "");
    typeLine(*w, 0, "Fitti attivi", "100", "22");
    typeLine(*w, 1, "Ricavi vendite", "50", "10");
    click(*w, "Check1");
    messages.clear();
    click(*w, "command1");
    EXPECT_EQ(ImageDocumentKind, 2);
    EXPECT_EQ(ImageDocumentNumber, 30);
    EXPECT_FALSE(w->isChecked("Check1"));
    EXPECT_EQ(w->text("Text6"), "");
    w->close();
  }
};

TEST_F(CreditNoteWindow, RegistersNegatedWithTheTypedTextsAndTheEarlierYearMark) {
  const std::vector<std::string> before = section(books(), "nx");
  registerThroughTheWindow();
  EXPECT_EQ(books(), expectedBooks("registered_credit_note.txt"));
  EXPECT_EQ(section(books(), "nx"), before);
}

// What a field of the window refuses it says why, the focus kept and nothing written; a VAT code
// is the table's whatever its letter case, as the table itself tells codes apart.
TEST_F(CreditNoteWindow, RefusedFieldsSayWhyAndAVatCodeMatchesInAnyLetterCase) {
  VatCodeRecord lower;
  lower.VatCode = QStringLiteral("ab");
  lower.VatRate = 10;
  putRecord("civa", vatCodeRowKey(24), lower.toRecord());
  Form* w = openWindow(mccv::WindowName, [] { return new mccv; }, OpenMode::Child);
  ASSERT_NE(w, nullptr);
  type(*w, "imponibile(0)", "100");
  const std::vector<std::string> before = books();
  const struct {
    const char* field;
    const char* typed;
    QString message;
    QString title;
  } cases[] = {
      {"codiva(0)", "ZZ", "Il codice iva \"ZZ\" non è nella tabella dei codici iva", VatCodeTitle},
      {"codiva(0)", "22i", "Il codice iva \"22i\" è di iva indetraibile: non si usa nelle vendite", VatCodeTitle},
      {"Text5", "Nessuno", "\"Nessuno\" non è un cliente del piano dei conti", "Errore"},
      {"Text5", "Fitti attivi", "\"Fitti attivi\" non è un cliente del piano dei conti", "Errore"},
      {"controp(0)", "Rossi Spa", "\"Rossi Spa\" non è un conto del piano dei conti", "Errore"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    type(*w, c.field, c.typed);
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{c.message, 48, c.title}}));
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(focusedControl(*w), c.field);
    w->setText(c.field, QString());
  }
  messages.clear();
  type(*w, "codiva(0)", "AB");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(w->text("importoiva(0)"), "10,00");
  EXPECT_EQ(books(), before);
}

TEST_F(CreditNoteWindow, TheRevisionReopensPositiveAndStoresNegatedAgain) {
  registerThroughTheWindow();
  revise("00000042", [](Form& w) {
    EXPECT_EQ(w.text("Text2"), "30");
    EXPECT_EQ(w.text("imponibile(0)"), "100,00");
    EXPECT_EQ(w.text("importoiva(1)"), "5,00");
    EXPECT_EQ(w.text("Text6"), "177,00");
    EXPECT_TRUE(w.isChecked("Check1"));
    click(w, "command1");
  });
  EXPECT_EQ(books(), expectedBooks("revised_credit_note.txt"));

  // Unticked, the new lines are no longer of an earlier year.
  revise("00000045", [](Form& w) {
    click(w, "Check1");
    click(w, "command1");
  });
  for (const std::string& line : section(books(), "iv"))
    if (line.find("|00000048|") != std::string::npos) {
      EXPECT_TRUE(line.ends_with("|0|0||")) << line;
    }

  revise("00000048", [](Form& w) { click(w, "Command2"); });
  for (const char* file : {"iv", "sd"})
    for (const std::string& line : section(books(), file)) EXPECT_EQ(line.find("|00030|"), std::string::npos) << line;
}

TEST_F(CreditNoteWindow, APaidDueDateBlocksTheRevision) {
  registerThroughTheWindow();
  std::vector<std::string> dues = section(books(), "sd");
  ASSERT_EQ(dues.size(), 1u);
  DueDateRecord paid;
  paid.InvoiceNumber = "00030";
  paid.InvoiceDate = "20160505";
  paid.PartyKey = "00062";
  paid.DueAmount = -177;
  paid.DueDate = "20160505";
  paid.PartyDueKey = "0006220160505";
  paid.PaymentKind = "rd";
  paid.PaymentDate = "20160520";
  putRecord("sd", dues[0].substr(0, 8), paid.toRecord(DueBook::Customers));
  const std::vector<std::string> before = books();
  LookupText = "00000042";
  openWindow(mccv2::WindowName, [] { return new mccv2; }, OpenMode::Modal);
  EXPECT_EQ(messages.prompts(), QStringList{PaidDueDatesMessage});
  EXPECT_EQ(books(), before);
}

} // namespace
} // namespace zenfo::test
