// The export of sales to private customers: which lines qualify, the values' forms, the three
// outputs against files written by hand from the column tables, and the failures that must leave
// an earlier file alone.
#include "common/data_file_images.h"
#include "journal_data_fixture.h"

#include "common/report/report_settings.h"
#include "common/ui/report/report_printer.h"
#include "isam/isam.h"
#include "spesometro/sales_export.h"
#include "spesometro/ui/ESPORTAFV.h"
#include "common/whole_file.h"
#include "support/scoped_handler.h"
#include "support/data_seeding.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace zenfo::test {
namespace {

AccountRecord customer(const QString& vatNumber, const QString& fiscalCode) {
  AccountRecord account;
  account.AccountName = QStringLiteral("Rossi Mario");
  account.AccountType = QStringLiteral("c");
  account.VatNumber = vatNumber;
  account.FiscalCode = fiscalCode;
  return account;
}

SalesJournalRecord saleLine(double taxable, double vat, const QString& number = QStringLiteral("00012")) {
  SalesJournalRecord line;
  line.DocumentNumber = number;
  line.DocumentDate = QStringLiteral("08/03/2016");
  line.PartyKey = QStringLiteral("00070");
  line.TaxableAmount = taxable;
  line.VatAmount = vat;
  return line;
}

TEST(SalesExportRules, OnlyCustomersWithAFiscalCodeAndNoVatNumberQualify) {
  struct Case {
    const char* what;
    QString vatNumber;
    QString fiscalCode;
    bool listed;
  };
  const Case cases[] = {
      {"fiscal code and VAT number", "01234567890", "RSSMRA70A01H501U", false},
      {"VAT number of blanks", "   ", "RSSMRA70A01H501U", true},
      {"empty fiscal code", "", "", false},
      {"empty fiscal code, VAT number of blanks", "  ", "", false},
      {"fiscal code of blanks, empty VAT number", "", "    ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AccountRecord account = customer(c.vatNumber, c.fiscalCode);
    const std::optional<SalesExportRow> row = salesExportRow(saleLine(100, 22), &account);
    ASSERT_EQ(row.has_value(), c.listed);
    if (row) {
      EXPECT_EQ(row->fiscalCode, c.fiscalCode);
    }
  }
  EXPECT_FALSE(salesExportRow(saleLine(100, 22), nullptr)) << "a key the chart does not hold";
}

TEST(SalesExportRules, TheAmountIsTheLinesSumWithTwoDecimalsWithoutSeparators) {
  struct Case {
    double taxable, vat;
    const char* text;
  };
  const Case cases[] = {
      {0.005, 0, "0,01"},            {-0.005, 0, "-0,01"},        {0.41, 0.09, "0,50"},
      {0.004, 0.0009, "0,00"},       {1000, 220, "1220,00"},      {-100, -22, "-122,00"},
      {1234567.89, 271604.94, "1506172,83"}, {2.675, 0, "2,68"},  {0.1, 0.2, "0,30"},
      {-0.3, 0, "-0,30"},
  };
  const QLocale previous;
  for (const QLocale& system : {QLocale(QLocale::Italian, QLocale::Italy), QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Switzerland)}) {
    QLocale::setDefault(system);
    for (const Case& c : cases) {
      SCOPED_TRACE(system.name().toStdString() + " " + c.text);
      const AccountRecord account = customer("", "RSSMRA70A01H501U");
      EXPECT_EQ(salesExportAmount(salesExportRow(saleLine(c.taxable, c.vat), &account)->amount), c.text);
    }
  }
  QLocale::setDefault(previous);
}

TEST(SalesExportRules, TheNumberIsItsLeadingDigitsWithoutZeros) {
  const std::pair<const char*, const char*> cases[] = {
      {"00012", "12"}, {"20005", "20005"}, {"A/7", "0"}, {"", "0"}, {"00000", "0"}, {"12/A", "12"}, {" 12", "0"},
  };
  for (const auto& [stored, written] : cases) EXPECT_EQ(leadingNumberText(stored), written) << stored;
}

TEST(SalesExportRules, AnAmountWiderThanItsColumnWidensTheLine) {
  SalesExportRow row{"08/03/2016", "12", "RSSMRA70A01H501U", Currency::fromDouble(-123456789012.34), "Rossi Mario"};
  const QString line = fixedLine(row);
  EXPECT_EQ(line.size(), 83);
  EXPECT_TRUE(line.contains(QStringLiteral("RSSMRA70A01H501U-123456789012,34  Rossi Mario")));
  row.amount = Currency::fromDouble(12345678901.5);
  EXPECT_EQ(fixedLine(row).size(), 81);
}

TEST(SalesExportRules, ANameStoredWithALineBreakIsWrittenOnOneLine) {
  // Names an import of an earlier version stored from a cell typed with Alt+Enter.
  for (const char* stored : {"Rossi\nMario", "Rossi\r\nMario", "Rossi\rMario", "Rossi\tMario"}) {
    SCOPED_TRACE(stored);
    AccountRecord account = customer(QString(), QStringLiteral("RSSMRA70A01H501U"));
    account.AccountName = QString::fromUtf8(stored);
    const std::optional<SalesExportRow> row = salesExportRow(saleLine(100, 22), &account);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Rossi Mario");
    for (SalesExportFile kind : {SalesExportFile::Text, SalesExportFile::Csv})
      EXPECT_EQ(salesExportFileBytes(kind, {*row}).count("\r\n"), kind == SalesExportFile::Text ? 2 : 1);
  }
}

TEST(SalesExportRules, CsvQuotesOnlyValuesHoldingTheSeparatorOrAQuote) {
  SalesExportRow row{"08/03/2016", "12", "RSSMRA70A01H501U", Currency::fromWhole(10), "Bar \"Da Mario\"; sala"};
  EXPECT_EQ(csvLine(row), "08/03/2016;12;RSSMRA70A01H501U;10,00;\"Bar \"\"Da Mario\"\"; sala\"");
  row.name = QStringLiteral("L'Angolo & C.");
  EXPECT_EQ(csvLine(row), "08/03/2016;12;RSSMRA70A01H501U;10,00;L'Angolo & C.");
}

class SalesExportTest : public JournalDataTest {
 protected:
  Form* openExport() { return openWindow(ESPORTAFV::WindowName, [] { return new ESPORTAFV; }, OpenMode::Child); }

  // Chooses the option and presses "OK".
  void run(Form& window, const char* option) {
    click(window, option);
    click(window, "command1");
  }

  QString textPath() const { return folders.dataFile(QStringLiteral("Temp/DatiFattureVendita.txt")); }
  QString csvPath() const { return folders.dataFile(QStringLiteral("Temp/DatiFattureVendita.csv")); }
  ShownMessage registered(const QString& path) const {
    return {QStringLiteral("Il file è stato registrato in: ") + path + QString(100, u' '), 64, QString()};
  }
  static void expectOnlyFile(const QString& path) {
    const QFileInfo info(path);
    EXPECT_EQ(QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{info.fileName()});
  }
};

TEST_F(SalesExportTest, TheThreeOutputsOfABookEqualTheFilesWrittenByHand) {
  loadTestBook(QStringLiteral("private_sales.book"));
  EXPECT_EQ(pagesText(composeSalesExportPrint(CompanyReadRecord.CompanyName, *readSalesExportRows()).pages()),
            expectedPrint(QStringLiteral("private_sales_print.txt")));

  Form* window = openExport();
  EXPECT_TRUE(window->isChecked("Option1"));
  run(*window, "Option2");
  EXPECT_EQ(fileBytes(textPath()), expectedBytes(QStringLiteral("private_sales.txt")));
  run(*window, "Option3");
  EXPECT_EQ(fileBytes(csvPath()), expectedBytes(QStringLiteral("private_sales.csv")));
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{registered(textPath()), registered(csvPath())}));
  EXPECT_TRUE(window->isChecked("Option3")) << "the window stays open with its option";
  EXPECT_TRUE(failures.empty());
}

TEST_F(SalesExportTest, ThePrintAlwaysGoesToThePreviewWithThePrintSettings) {
  loadTestBook(QStringLiteral("private_sales.book"));
  PrintOrientation = 1;
  PrintFontName = QStringLiteral("Courier New");
  PrintFontSize = 8;
  Form* window = openExport();
  int previews = 0;
  modals.expect("ANTEP", [&](Form& preview) {
    ++previews;
    preview.unload();
  });
  const int jobs = printJobsForTests();  // what tests run before in the same process printed
  click(*window, "command1");
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(printJobsForTests(), jobs);
  ASSERT_NE(lastReportDocument(), nullptr);
  EXPECT_EQ(lastReportDocument()->orientation, PageOrientation::Landscape);
  EXPECT_EQ(lastDocumentText(), expectedPrint(QStringLiteral("private_sales_print.txt")));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_FALSE(QFileInfo::exists(textPath()));
}

TEST_F(SalesExportTest, NoQualifyingLineGivesTheHeadingAloneAndAnEmptyCsv) {
  putAccount("00060", "Bianchi Srl", "c", "00001", "");  // no fiscal code
  salesLine("00060", "", 100);
  Form* window = openExport();
  run(*window, "Option2");
  run(*window, "Option3");
  EXPECT_EQ(fileBytes(textPath()), "Data       Numero  Codice fiscale         Importo  Nominativo\r\n");
  ASSERT_TRUE(QFileInfo::exists(csvPath()));
  EXPECT_EQ(QFileInfo(csvPath()).size(), 0);
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{registered(textPath()), registered(csvPath())}));
}

TEST_F(SalesExportTest, EachRunReplacesTheFileOfTheRunBefore) {
  loadTestBook(QStringLiteral("private_sales.book"));
  Form* window = openExport();
  run(*window, "Option2");
  // The private customer gets a VAT number: the second run lists him no more.
  AccountRecord rossi = *account("00070");
  rossi.VatNumber = QStringLiteral("09876543210");
  ASSERT_EQ(chartTable().put("00070", rossi, isam::InsertOrReplace), 0);
  run(*window, "Option2");
  const QByteArray second = fileBytes(textPath());
  EXPECT_FALSE(second.contains("Rossi Mario"));
  EXPECT_TRUE(second.contains("Blu Carla"));
  expectOnlyFile(textPath());
}

TEST_F(SalesExportTest, AWriteFailingMidwayLeavesTheEarlierFileAsItWas) {
  loadTestBook(QStringLiteral("private_sales.book"));
  Form* window = openExport();
  run(*window, "Option3");
  const QByteArray before = fileBytes(csvPath());
  messages.clear();

  {
    // The disk fills after half the bytes.
    ScopedHandler fault{setWholeFileWrite, [](QIODevice& file, const QByteArray& bytes) -> qint64 {
                          return file.write(bytes.left(bytes.size() / 2)) < 0 ? -1 : bytes.size() / 2;
                        }};
    run(*window, "Option3");
  }
  EXPECT_EQ(fileBytes(csvPath()), before);
  expectOnlyFile(csvPath());
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].style, 48);
  EXPECT_EQ(messages.shown()[0].title, "Errore");
  EXPECT_EQ(messages.beeps(), 1);
}

TEST_F(SalesExportTest, AFolderThatCannotBeWrittenIsReportedAndNothingElseFollows) {
  loadTestBook(QStringLiteral("private_sales.book"));
  QFile blocker(folders.dataFile(QStringLiteral("Temp")));  // a file where the folder should be
  ASSERT_TRUE(QDir(folders.dataFile(QStringLiteral("Temp"))).removeRecursively());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Form* window = openExport();
  run(*window, "Option2");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].style, 48);
  EXPECT_EQ(messages.shown()[0].title, "Errore");
  EXPECT_FALSE(messages.shown()[0].prompt.startsWith("Il file è stato registrato"));
  EXPECT_TRUE(window->isChecked("Option2"));
}

TEST_F(SalesExportTest, AMissingTempFolderIsMade) {
  loadTestBook(QStringLiteral("private_sales.book"));
  QDir(folders.dataFile(QStringLiteral("Temp"))).removeRecursively();
  run(*openExport(), "Option3");
  EXPECT_EQ(fileBytes(csvPath()), expectedBytes(QStringLiteral("private_sales.csv")));
}

TEST_F(SalesExportTest, ANameOutsideWindows1252StopsAFileRunButNotThePrint) {
  putAccount("00070", "Rossi Mario", "c", "00001", "");
  AccountRecord named = *account("00070");
  named.AccountName = QStringLiteral("Łukasz Nowak");
  named.FiscalCode = QStringLiteral("NWKLKS80A01Z127X");
  ASSERT_EQ(chartTable().put("00070", named, isam::InsertOrReplace), 0);
  salesLine("00070", "", 100);

  Form* window = openExport();
  run(*window, "Option2");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{
                                  {QStringLiteral("Il nominativo \"Łukasz Nowak\" contiene il carattere \"Ł\", che non può "
                                                  "essere scritto nel file"),
                                   48, QString()}}));
  EXPECT_FALSE(QFileInfo::exists(textPath()));

  modals.expect("ANTEP", [](Form& preview) { preview.unload(); });
  run(*window, "Option1");
  EXPECT_TRUE(lastDocumentText().contains(QStringLiteral("Łukasz Nowak")));
}

TEST_F(SalesExportTest, AJournalThatCannotBeOpenedStopsTheRunAfterItsReport) {
  loadTestBook(QStringLiteral("private_sales.book"));
  Form* window = openExport();
  run(*window, "Option2");
  const QByteArray before = fileBytes(textPath());
  messages.clear();
  ASSERT_EQ(datafiles::kill(dataFileName("iv")), 0);

  for (const char* option : {"Option1", "Option2", "Option3"}) {
    SCOPED_TRACE(option);
    failures.clear();
    run(*window, option);  // an unexpected preview would fail the test
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].operation, 2);
    EXPECT_EQ(failures[0].archive, 5);
    EXPECT_EQ(failures[0].position, 25);
  }
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(fileBytes(textPath()), before);
  EXPECT_FALSE(QFileInfo::exists(csvPath()));
}

TEST_F(SalesExportTest, CancelClosesTheWindow) {
  QPointer<Form> window = openExport();
  click(*window, "Command2");
  EXPECT_TRUE(isClosed(window));
}

} // namespace
} // namespace zenfo::test
