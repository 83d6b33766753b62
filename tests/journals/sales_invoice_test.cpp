#include "journals/journal_fixture.h"
#include "common/archive_errors.h"
#include "support/window_driver.h"
#include "support/failed_sync.h"
#include "support/scoped_handler.h"

#include "common/ui/document_image.h"
#include "common/globals.h"
#include "common/data_file_dump.h"
#include "journals/journal_mechanics.h"
#include "journals/journal_registration.h"
#include "journals/ui/mcfv.h"
#include "isam/internal.h"
#include "vat/settlement_run.h"
#include "vat/vat_code_snapshot.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace zenfo::test {
namespace {

// What a registration added or changed: the lines of `after` that `before` did not have, with
// the file each belongs to.
std::vector<std::string> newLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::vector<std::string> added;
  std::string file;
  for (const std::string& line : after) {
    if (line.starts_with('[')) {
      file = line;
      continue;
    }
    if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(file + " " + line);
  }
  return added;
}

class SalesInvoice : public JournalTest {};

TEST_F(SalesInvoice, EveryRefusalWritesNothingAndTakesNoNumber) {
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
      {"registration date outside the year", [](JournalEntry& e) { e.registrationDate = "10/05/2015"; },
       "La data inserita non è valida", "Errore", "text1", true},
      {"no customer", [](JournalEntry& e) { e.party.clear(); },
       "NON E' STATO INSERITO IL CLIENTE", "Errore", "Text5", true},
      {"no number", [](JournalEntry& e) { e.documentNumber.clear(); }, "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO",
       "Errore", "Text2", true},
      {"number 0", [](JournalEntry& e) { e.documentNumber = "000"; }, "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO",
       "Errore", "Text2", true},
      {"number registered", [](JournalEntry& e) { e.documentNumber = "18"; },
       "Fattura già registrata", "Errore", "Text2", true},
      {"no taxable amount",
       [](JournalEntry& e) {
         e.lines = {};
         e.totalText = "0,00";
       },
       "Non è stato inserito nessun imponibile", "Errore", "", false},
      {"negative document",
       [](JournalEntry& e) {
         e.lines[0] = {"Fitti attivi", "-100,00", "22", "-22,00"};
         e.lines[1] = {};
         e.totalText = "-122,00";
       },
       "L'importo del documento non può essere negativo", "Errore", "Text6", true},
      {"unbalanced", [](JournalEntry& e) { e.totalText = "177,50"; }, "0,50", "SBILANCIO", "", true},
      {"taxable without account", [](JournalEntry& e) { e.lines[1].account.clear(); },
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ", "Errore", "controp(1)", true},
      // Names and codes gone on another workstation since their fields accepted them.
      {"customer gone", [](JournalEntry& e) { e.party = "Neri Snc"; },
       "\"Neri Snc\" non è un cliente del piano dei conti", "Errore", "Text5", true},
      {"a supplier as customer", [](JournalEntry& e) { e.party = "Verdi Spa"; },
       "\"Verdi Spa\" non è un cliente del piano dei conti", "Errore", "Text5", true},
      {"account gone", [](JournalEntry& e) { e.lines[1].account = "Spese varie"; },
       "\"Spese varie\" non è un conto del piano dei conti", "Errore", "controp(1)", true},
      {"VAT code gone", [](JournalEntry& e) { e.lines[1].vatCode = "99"; },
       "Il codice iva \"99\" non è nella tabella dei codici iva", "CODICE IVA", "codiva(1)", true},
      {"non-deductible VAT code", [](JournalEntry& e) { e.lines[1].vatCode = "22I"; },
       "Il codice iva \"22I\" è di iva indetraibile: non si usa nelle vendite", "CODICE IVA", "codiva(1)", true},
  };
  expectRefusalsWriteNothing(cases, invoice, [this](JournalEntry& entry, JournalRegistration& done) {
    messages.clear();
    const Outcome outcome = RegisterSalesInvoice(entry, done);
    EXPECT_TRUE(messages.shown().empty());
    return outcome;
  }, books);
}

// A duplicate check that could not read the journal, kept busy by another workstation or
// damaged, refuses the registration: a number it could not look up is no free number. What is
// shown is the failed read and why, never "Fattura già registrata", and nothing is written.
TEST_F(SalesInvoice, ADuplicateCheckThatCannotReadRefusesTheRegistration) {
  for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
    SCOPED_TRACE(status);
    const std::vector<std::string> before = books();
    messages.clear();
    Outcome outcome;
    {
      const ScopedHandler fault{records::setReadFault, records::ReadFault{status, 0}};
      JournalRegistration done;
      outcome = RegisterSalesInvoice(invoice(), done);
    }
    EXPECT_TRUE(outcome.failed());
    EXPECT_EQ(books(), before);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(status)));
    EXPECT_TRUE(messages.prompts().front().contains(u"Archivio: iva vendite"));
  }
  // The same invoice with the journal read whole registers.
  JournalRegistration done;
  EXPECT_TRUE(RegisterSalesInvoice(invoice(), done).done());
}

// A registration whose n-th sync the disk fails, for every n: registered exactly when it is in the
// books. One made past its commit point is told made and not confirmed by the disk, and goes on
// as registered, so that the same invoice saved again is refused as registered rather than
// written a second time under a second number.
TEST_F(SalesInvoice, ARegistrationTheDiskDidNotConfirmIsToldMadeAndNeverMadeTwice) {
  int notConfirmed = 0;
  int number = 100;
  JournalEntry entry;
  std::vector<std::string> before;
  failEachSyncInTurn(
      [&] {
        processEvents();  // each registration is an action of its own
        entry = invoice();
        entry.documentNumber = QString::number(number++);
        before = books();
        messages.clear();
        JournalRegistration done;
        return RegisterSalesInvoice(entry, done);
      },
      [&](const Outcome& outcome) {
        const bool made = books() != before;
        EXPECT_EQ(outcome.done(), made);
        // A sync past the commit that SQLite itself passes over (a unit's journals emptied after
        // it) leaves nothing to tell.
        if (made && !messages.shown().empty()) {
          ++notConfirmed;
          ASSERT_EQ(messages.shown().size(), 1u);
          EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(isam::NotConfirmed)));
          processEvents();
          const std::vector<std::string> registered = books();
          JournalRegistration again;
          EXPECT_FALSE(RegisterSalesInvoice(entry, again).done()) << "registered twice";
          EXPECT_EQ(books(), registered);
        }
      });
  EXPECT_GT(notConfirmed, 0);
}

// A VAT code table that does not open, or whose find fails, refuses the registration: a code it
// could not look up is no unknown code, and the invoice is not registered without it. What is
// shown is the failed open or read of the VAT codes and why, and nothing is written.
TEST_F(SalesInvoice, AVatCodeTableThatCannotBeReadRefusesTheRegistration) {
  for (const bool opens : {true, false}) {
    for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
      SCOPED_TRACE(testing::Message() << (opens ? "open " : "find ") << status);
      if (opens) { EXPECT_EQ(workingContext().closeQuietly<VatCodeRecord>(), 0); }
      processEvents();  // each registration is an action of its own
      const std::vector<std::string> before = books();
      messages.clear();
      Outcome outcome;
      {
        const ScopedHandler fault{records::setReadFault,
                                  records::ReadFault{.status = status, .finds = !opens, .file = "civa", .opens = opens}};
        JournalRegistration done;
        outcome = RegisterSalesInvoice(invoice(), done);
      }
      EXPECT_TRUE(outcome.failed());
      EXPECT_EQ(books(), before);
      ASSERT_FALSE(messages.shown().empty());
      EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(status)));
      EXPECT_TRUE(messages.prompts().front().contains(u"Archivio: codici iva"));
      EXPECT_FALSE(messages.prompts().join(u"|").contains(u"non è nella tabella"));
    }
  }
  JournalRegistration done;
  EXPECT_TRUE(RegisterSalesInvoice(invoice(), done).done());
}

// The look-ups a registration makes before it writes (the customer and the lines' accounts in
// the chart, the customer's payment terms) that cannot be read refuse the whole registration: a
// chart or a terms table that could not be read is no customer unknown and no terms gone, and an
// invoice is never registered without the due dates its terms give. Each file fails in turn on
// its finds, as another workstation keeping it busy (7) or a damaged page (20) makes them fail,
// and the terms table also on its open, with a byte of it damaged. What is shown is the failed
// read, its file and status, and nothing is written: no line, no due date, no number.
TEST_F(SalesInvoice, ALookUpThatCannotReadRefusesTheRegistrationAndWritesNothing) {
  const auto refused = [this](const char* archive, int16_t status, int16_t operation) {
    const std::vector<std::string> before = books();
    messages.clear();
    JournalRegistration done;
    EXPECT_TRUE(RegisterSalesInvoice(invoice(), done).failed());
    EXPECT_EQ(books(), before);
    ASSERT_EQ(messages.shown().size(), 1u);
    const QString prompt = messages.prompts().front();
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Errore:  %1\r").arg(status))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("Operazione: ") + archiveOperationName(operation))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("Archivio: ") + QString::fromUtf8(archive))) << prompt.toStdString();
  };
  const struct {
    const char* file;
    const char* archive;
  } files[] = {{"pc", "piano conti"}, {"cpag", "codici pag."}};
  for (const auto& file : files) {
    for (const int16_t status : {int16_t(isam::Busy), int16_t(isam::Corrupt)}) {
      SCOPED_TRACE(std::string(file.file) + " " + std::to_string(status));
      const ScopedHandler fault{records::setReadFault, records::ReadFault{status, 0, true, file.file}};
      refused(file.archive, status, OpRead);
    }
  }
  {
    SCOPED_TRACE("cpag damaged");
    const std::string isd = isam::canonicalPath(dataFileName("cpag").toStdString()) + ".ISD";
    std::fstream disk(isd, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(disk);
    disk.seekg(100);
    const char byte = char(disk.get() ^ 0x10);
    disk.seekp(100);
    disk.put(byte);
    disk.close();
    refused("codici pag.", isam::Corrupt, OpOpen);
  }
}

// The window as the operator drives it, field by field.
class SalesInvoiceWindow : public JournalTest {
 protected:
  Form& open() {
    Form* w = openWindow(mcfv::WindowName, [] { return new mcfv; }, OpenMode::Child);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Invoice 17 typed as invoice() holds it.
  void typeInvoice(Form& w) {
    type(w, "text1", "1005");
    type(w, "Text2", "17");
    type(w, "text3", "0505");
    type(w, "Text5", "Rossi Spa");
    typeLine(w, 0, "Fitti attivi", "100", "22");
    typeLine(w, 1, "Ricavi vendite", "50", "10");
  }
};

TEST_F(SalesInvoiceWindow, RegistersTheInvoiceClearsTheWindowAndOffersItsImage) {
  workingContext().editParameters().ImageCaptureParam = 12;
  Form& w = open();
  typeInvoice(w);
  EXPECT_EQ(w.text("importoiva(0)"), "22,00");
  EXPECT_EQ(w.text("importoiva(1)"), "5,00");
  EXPECT_EQ(w.text("Text6"), "177,00");
  EXPECT_EQ(w.text("xxTotImp"), "150,00");
  EXPECT_EQ(w.text("xxTotIva"), "27,00");
  messages.clear();
  messages.answerNext(7);
  click(w, "command1");

  EXPECT_EQ(books(), expectedBooks("registered_invoice.txt"));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0], (ShownMessage{"Registrare l'immagine del documento?", 36, ""}));
  EXPECT_EQ(ImageDocumentNumber, 17);
  EXPECT_EQ(ImageDocumentKind, 2);
  for (const char* field : {"Text2", "Text5", "Text6", "controp(0)", "imponibile(0)", "codiva(0)", "importoiva(1)"})
    EXPECT_EQ(w.text(field), "") << field;
  EXPECT_EQ(w.text("xxTotImp"), "0,00");
  processEvents();
  EXPECT_EQ(focusedControl(w), "text1");
  EXPECT_EQ(w.text("text1"), "__/__/2016");
}

// A customer typed in other letters is the card's, as the party windows find it: the field takes
// the name as the card spells it, and the invoice registers for that customer.
TEST_F(SalesInvoiceWindow, FindsTheCustomerInAnyLetterCase) {
  Form& w = open();
  typeInvoice(w);
  messages.clear();
  type(w, "Text5", "rOSSI spa");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(w.text("Text5"), "Rossi Spa");
  click(w, "command1");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(books(), expectedBooks("registered_invoice.txt"));
}

TEST_F(SalesInvoiceWindow, TheSectionalBoxKeepsItsTickThroughARegistration) {
  Form& w = open();
  click(w, "Check15");
  typeInvoice(w);
  messages.clear();
  click(w, "command1");
  ASSERT_TRUE(messages.shown().empty());
  for (const char* field : {"Text2", "Text5", "controp(0)", "imponibile(0)"}) EXPECT_EQ(w.text(field), "") << field;
  // The invoice went to the sectional register, and the next one goes there too, its number up
  // to four digits.
  const std::string key = "|" + DocumentNumberKey("17", true).toStdString() + "|";
  const std::vector<std::string> journal = dumpDataFile(dataFileName("iv"));
  EXPECT_TRUE(std::any_of(journal.begin(), journal.end(),
                          [&](const std::string& line) { return line.find(key) != std::string::npos; }));
  EXPECT_TRUE(w.isChecked("Check15"));
  EXPECT_EQ(w.lineEdit("Text2")->maxLength(), 4);
}

TEST_F(SalesInvoiceWindow, TheLinesComputeAsTheyAreLeft) {
  Form& w = open();
  // Leaving the taxable amount for anywhere goes to the line's VAT code.
  type(w, "imponibile(2)", "10,25");
  processEvents();
  EXPECT_EQ(focusedControl(w), "codiva(2)");
  type(w, "codiva(2)", "22");
  EXPECT_EQ(w.text("importoiva(2)"), "2,26");
  EXPECT_EQ(w.text("Text6"), "12,51");
  // A click into another line's field lands there, from a typed taxable amount as from an empty one.
  for (const char* typed : {"5", ""}) {
    focusControl(w, "imponibile(3)");
    w.setText("imponibile(3)", QString::fromLatin1(typed));
    click(w, "controp(4)");
    EXPECT_EQ(focusedControl(w), "controp(4)") << typed;
  }
  // A VAT field stays light grey until its value first changes.
  auto background = [&w](const char* field) { return w.control(field)->palette().color(QPalette::Base); };
  EXPECT_EQ(background("importoiva(3)"), QColor(224, 224, 224));
  EXPECT_EQ(background("importoiva(2)"), w.palette().color(QPalette::Window));
  messages.clear();
  // A zero rate tells its description, empties the VAT and leaves the totals.
  type(w, "codiva(2)", "E10");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Esente art.10", 64, "CODICE IVA"}}));
  EXPECT_EQ(w.text("importoiva(2)"), "");
  EXPECT_EQ(w.text("Text6"), "12,51");
  // Non-deductible and unknown codes keep the focus with a beep.
  for (const char* code : {"22I", "99"}) {
    messages.clear();
    type(w, "codiva(2)", code);
    processEvents();
    EXPECT_EQ(focusedControl(w), "codiva(2)") << code;
    EXPECT_EQ(messages.beeps(), 1) << code;
  }
}

TEST_F(SalesInvoiceWindow, ARegisteredNumberIsToldOnLeavingItAndTheSectionalBoxStartsItAgain) {
  Form& w = open();
  type(w, "text1", "1005");
  messages.clear();
  type(w, "Text2", "18");
  EXPECT_EQ(messages.prompts(), QStringList{"Fattura già registrata"});
  processEvents();
  EXPECT_EQ(focusedControl(w), "Text2");
  EXPECT_EQ(w.text("text3"), "10/05/2016");
  type(w, "Text2", "5");
  click(w, "Check15");
  EXPECT_EQ(w.text("Text2"), "");
  messages.clear();
  type(w, "Text2", "18");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(w.lineEdit("Text2")->maxLength(), 4);
}

TEST_F(SalesInvoiceWindow, TheCustomersLastFirstLineIsProposed) {
  JournalRegistration done;
  ASSERT_TRUE(RegisterSalesInvoice(invoice(), done).done());
  Form& w = open();
  typeLine(w, 0, "Ricavi vendite", "5", "10");
  type(w, "Text5", "Rossi Spa");
  EXPECT_EQ(w.text("controp(0)"), "Fitti attivi");
  EXPECT_EQ(w.text("codiva(0)"), "22");
  // A customer without a stored default leaves the line alone.
  type(w, "Text5", "Bianchi Srl");
  EXPECT_EQ(w.text("controp(0)"), "Fitti attivi");
}

TEST_F(SalesInvoice, SectionalRegisterSplitPaymentAndWhenThereAreNoDueDates) {
  using Change = std::function<void(JournalEntry&)>;
  const struct {
    const char* what;
    Change change;
    const char* expected;
  } cases[] = {
      // Split payment: the flag on lines with VAT only, the due dates on the taxable total.
      {"sectional, split payment",
       [](JournalEntry& e) {
         e.documentNumber = "18";
         e.sectional = true;
         e.splitPayment = true;
         e.lines[1] = {"Ricavi vendite", "50,00", "E10", ""};
         e.totalText = "172,00";
       },
       "sectional_split_payment.txt"},
      // Line 0 without an account stores an empty default account.
      {"customer without terms",
       [](JournalEntry& e) {
         e.party = "Bianchi Srl";
         e.documentNumber = "19";
         e.lines[2] = e.lines[0];
         e.lines[0] = {};
       },
       "customer_without_terms.txt"},
      {"document of 0",
       [](JournalEntry& e) {
         e.documentNumber = "20";
         e.lines[1] = {"Ricavi vendite", "-100,00", "22", "-22,00"};
         e.totalText = "0,00";
       },
       "document_of_zero.txt"},
      // A code typed in another case is stored as the table spells it, on the journal's line,
      // the typed line and nowhere as typed.
      {"code typed in lower case",
       [](JournalEntry& e) {
         e.documentNumber = "21";
         e.lines[1] = {"Ricavi vendite", "50,00", "e10", ""};
         e.totalText = "172,00";
       },
       "code_in_another_case.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> before = books();
    JournalEntry entry = invoice();
    c.change(entry);
    JournalRegistration done;
    ASSERT_TRUE(RegisterSalesInvoice(entry, done).done());
    EXPECT_EQ(newLines(before, books()), expectedBooks(c.expected));
  }
}

// The month's settlement meets one code however its lines were typed: the journal holds "E10"
// for "e10" and "E10" alike, and both sum on the one row of "Esente art.10".
TEST_F(SalesInvoice, TheSettlementOfLinesTypedInAnotherCaseSumsThemUnderTheTablesCode) {
  const char* typed[] = {"e10", "E10"};
  int number = 30;
  for (const char* code : typed) {
    SCOPED_TRACE(code);
    JournalEntry entry = invoice();
    entry.documentNumber = QString::number(number++);
    entry.lines[1] = {"Ricavi vendite", "50,00", code, ""};
    entry.totalText = "172,00";
    JournalRegistration done;
    ASSERT_TRUE(RegisterSalesInvoice(entry, done).done());
  }
  const VatBooksRead read = readVatBooks({false, true, false}, QStringLiteral("Liquidazione Iva"));
  ASSERT_FALSE(read.readFailed);
  QStringList codes;
  for (const VatJournalLine& line : read.books.sales)
    if (!line.VatCode.isEmpty()) codes << line.VatCode;
  EXPECT_EQ(codes, (QStringList{"22", "E10", "22", "E10"}));

  SettlementSettings settings;
  settings.period = VatPeriod::monthly(5);
  settings.workYear = "2016";
  const std::optional<VatCodeSnapshot> snapshot = VatCodeSnapshot::read(VatCodeSnapshot::consecutivePositions(1));
  ASSERT_TRUE(snapshot);
  const VatCodeSnapshot& table = *snapshot;
  const SettlementResult settled = composeSettlement(settings, table, std::nullopt, read.books);
  EXPECT_EQ(settled.unmatchedCodes, QStringList{});
  const int exempt = *table.rowOf("E10");
  EXPECT_EQ(settled.salesRows[size_t(exempt)].taxable, Currency::fromWhole(100));
  EXPECT_EQ(settled.figures.PeriodSalesVat, Currency::fromWhole(44));
}

} // namespace
} // namespace zenfo::test
