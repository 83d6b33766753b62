// The import tool's main window: the source, its table in the grid, the company and year, the
// column map, and the run of rows through the registration windows.
#include "Importazione/import_data_access.h"
#include "Importazione/import_rows.h"
#include "Importazione/import_run.h"
#include "Importazione/source_reader.h"
#include "Importazione/ui/Form1.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/installation_settings.h"
#include "common/records/account_record.h"
#include "common/records/coding_records.h"
#include "common/file_set.h"
#include "common/records/data_files.h"
#include "common/ui/open_file_dialog.h"
#include "common/records/table.h"
#include "common/ui/forms/windows.h"
#include "isam/isam.h"
#include "support/archive_failures.h"
#include "support/gui_test.h"
#include "support/seeded_installation.h"
#include "support/window_driver.h"

#include "common/progress.h"
#include "common/ui/progress_dialog.h"
#include "common/working_context.h"
#include "generated_workbook.h"
#include "reader_processes.h"
#include "support/stored_record.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace zenfo::test {
namespace {

using importazione::Form1;
using Columns = std::vector<std::pair<int, QString>>;  // field, source column

TEST(ImportColumnMap, RefusesAMissingNameColumnOrOnePastTheFields) {
  struct Case {
    std::vector<std::pair<int, int>> mapped;  // field, column
    QString refusal;
  };
  const std::vector<Case> cases = {
      {{{1, 1}}, ""},
      {{{1, 4}, {12, 4}}, ""},                // the last field of four
      {{{2, 1}, {3, 2}}, NoNameColumnText},   // other columns do not stand for the name
      {{}, NoNameColumnText},
      {{{1, 5}}, WrongColumnText},
      {{{1, 1}, {12, 5}}, WrongColumnText},
      {{{1, 1}, {7, 99}}, WrongColumnText},
  };
  for (const Case& c : cases) {
    ColumnMap map{};
    for (const auto& [field, column] : c.mapped) map[std::size_t(field)] = column;
    EXPECT_EQ(columnMapRefusal(map, 4), c.refusal);
  }
}

// Writes an .xls whose sheets each hold a header row and the rows given (python3-xlwt).
QString writeSheets(const QString& path, const QString& sheets) {
  const QString script = QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
for name, rows in %1:
  sheet = book.add_sheet(name)
  for r, row in enumerate(rows):
    for c, value in enumerate(row):
      if value is not None: sheet.write(r, c, value)
book.save(sys.argv[1])
)").arg(sheets);
  return writeWorkbook(path, script);
}

class ImportMainWindowTest : public GuiTest {
 protected:
  ImportMainWindowTest() {
    copySeededInstallation(DataPath, 2016);
    loadDataFilePassword(DataPath);
    installToolArchiveErrorReport();
    setImportEndHandler([this] { ++endings; });
    workbook = writeSheets(DataPath + "/anagrafiche.xls", QStringLiteral(R"([
      ('Clienti', [['Nome', 'Via', 'Telefono', 'Cellulare'],
                   ['Verdi & C. srl', 'Via Po 3', '011 22', 'verdi@example.it'],
                   ['Neri spa', None, 5551234, 'neri@example.it']]),
      ('Fornitori', [['Fornitore', 'Note'], ['Gialli snc', 'ritira il lunedì']]),
      ('Vuoto', [['Nome']]),
    ])"));
    window = new Form1;
    window->runLoad();
    messages.clear();
  }
  ~ImportMainWindowTest() override {
    closeWindows();
    closeImportYearFiles();
    if (workingContext().isOpen<CompanyRecord>()) { EXPECT_EQ(workingContext().closeQuietly<CompanyRecord>(), 0); }
  }

  void connect(const QString& path) {
    window->setText("text99", path);
    click(*window, "command4");
  }
  void chooseTable(const QString& name) {
    auto* tables = window->control<QComboBox>("combo1");
    tables->setCurrentIndex(tables->findText(name));
  }
  void chooseCompany() {
    auto* companies = window->control<QComboBox>("combo5");
    companies->setCurrentIndex(companies->findText("Azienda modello"));
  }
  void map(const Columns& columns) {
    for (const auto& [field, column] : columns) window->setText(ctl::arrayName("FF", field), column);
  }
  // What "Grid1" shows, field n in column n.
  QAbstractItemModel* grid() const { return window->control<QTableView>("Grid1")->model(); }
  int rows() const { return grid()->rowCount(); }
  int fields() const { return grid()->columnCount(); }
  QString heading(int field) const { return grid()->headerData(field - 1, Qt::Horizontal).toString(); }
  QString cell(int row, int field, int role = Qt::DisplayRole) const {
    return grid()->index(row, field - 1).data(role).toString();
  }
  static int32_t conto() { return storedRecord(workingContext().table<CounterRecord>().find("conto")).CounterValue; }
  static std::optional<AccountRecord> account(int number) {
    const Read<AccountRecord> read =
        workingContext().table<AccountRecord>().find(QString("%1").arg(number, 5, 10, QChar(u'0')));
    if (!read) return std::nullopt;
    return read.record();
  }

  QString workbook;
  QPointer<Form1> window;
  int endings = 0;
};

// A companies file the tool cannot read is one failure: its one box comes before the window,
// and the list of companies that read nothing of the file says nothing more.
TEST_F(ImportMainWindowTest, ACompaniesFileThatDoesNotOpenShowsOneBox) {
  closeWindows();
  EXPECT_EQ(workingContext().closeQuietly<CompanyRecord>(), 0);
  processEvents();
  messages.clear();
  const ScopedHandler fault{records::setReadFault,
                            records::ReadFault{.status = isam::IoError, .file = "dataz", .opens = true}};
  window = new Form1;
  window->runLoad();
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{failureBox(" 14", "apertura file", "azienda", " 113")}));
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(window->control<QComboBox>("combo5")->count(), 0);
}

TEST_F(ImportMainWindowTest, ConnectingListsTheSheetsAndChoosingOneFillsTheGrid) {
  connect(workbook);
  EXPECT_EQ(messages.prompts(), QStringList{"Connessione effettuata"});
  EXPECT_EQ(window->SourcePath(), workbook);
  auto* tables = window->control<QComboBox>("combo1");
  ASSERT_EQ(tables->count(), 3);
  EXPECT_EQ(tables->itemText(1), "Fornitori");

  chooseTable("Clienti");
  ASSERT_EQ(fields(), 4);
  EXPECT_EQ(heading(1), "(1) Nome");
  EXPECT_EQ(heading(4), "(4) Cellulare");
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(cell(0, 1), "Verdi & C. srl");
  EXPECT_EQ(cell(1, 2), "");
  EXPECT_EQ(cell(1, 3), "5551234");

  // Another kind of source empties the table list but keeps the path and the grid.
  click(*window, "option11");
  EXPECT_EQ(window->text(ctl::arrayName("Label1", 0)), "Foglio Excel da importare");
  EXPECT_EQ(tables->count(), 0);
  EXPECT_EQ(window->text("text99"), workbook);
  EXPECT_EQ(rows(), 2);
}

TEST_F(ImportMainWindowTest, AFailedConnectionShowsTheErrorAndKeepsTheEarlierSource) {
  connect(workbook);
  chooseTable("Clienti");
  QFile text(DataPath + "/clienti.xls");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("Nome;Via\nRossi;Via Po\n");
  text.close();
  struct Case {
    QString path;
    std::vector<ShownMessage> shown;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {DataPath + "/assente.mdb", {{UnreadableSourceText, 48, "Errore"}}},
      {text.fileName(), {{UnreadableSourceText, 48, "Errore"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    messages.clear();
    connect(c.path);
    EXPECT_EQ(messages.shown(), c.shown);
    EXPECT_EQ(window->SourcePath(), workbook);
    EXPECT_EQ(window->control<QComboBox>("combo1")->count(), 0);
    EXPECT_EQ(rows(), 0);
  }
}

// The reading libraries run in the reader process: what damaged files make them do (take memory
// without end, stall, crash) is staged there, and each ends in the unreadable-file message, both
// when the file is picked and when a sheet is read, with the tool still there for a good source.
// The message says which limit stopped the reading, when one did.
TEST_F(ImportMainWindowTest, AReaderThatRunsAwayHangsOrCrashesLeavesTheToolWorking) {
  const SourceReaderLimits limits = setSourceReaderLimits({qint64(96) << 20, 1500});
  struct Case {
    QString fault, label, said;
  };
  const std::vector<Case> cases = {
      {"memoria", "memory", ": la lettura è stata interrotta perché chiedeva più di 96 MB di memoria"},
      {"memoria-c", "memory, met inside glib's allocator, which ends the process and leaves errno changed",
       ": la lettura è stata interrotta perché chiedeva più di 96 MB di memoria"},
      {"blocco", "hang", ": la lettura è stata interrotta dopo 1,5 secondi senza progressi"},
      {"crash", "crash", ""},
      {"", "good source", ""}};
  for (const auto& [fault, label, said] : cases) {
    SCOPED_TRACE(label.toStdString());
    messages.clear();
    setSourceReaderFaultForTests(fault);
    connect(workbook);
    setSourceReaderFaultForTests(QString());
    auto* tables = window->control<QComboBox>("combo1");
    if (!fault.isEmpty()) {
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{UnreadableSourceText + said, 48, "Errore"}}));
      EXPECT_EQ(tables->count(), 0);
      connect(workbook);
    }
    ASSERT_EQ(tables->count(), 3);
    messages.clear();
    setSourceReaderFaultForTests(fault);
    chooseTable("Clienti");
    setSourceReaderFaultForTests(QString());
    if (!fault.isEmpty()) {
      EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Impossibile leggere il foglio Clienti" + said, 48, "Errore"}}));
      EXPECT_EQ(rows(), 0);
      chooseTable("Fornitori");
    }
    ASSERT_EQ(rows(), fault.isEmpty() ? 2 : 1);
    EXPECT_EQ(cell(0, 1), fault.isEmpty() ? "Verdi & C. srl" : "Gialli snc");
  }
  setSourceReaderLimits(limits);
}

// An Access date outside what the reading library can give (here the year 9999 and a year
// before 1900, written over one employee's birth date in a copy of the shared archive) arrives in
// the grid as an empty cell, and the row says why; the other rows keep their dates.
TEST_F(ImportMainWindowTest, AnAccessDateTheLibraryCannotGiveIsEmptyAndTheRowSaysSo) {
  QFile archive(QStringLiteral(ZENFO_SHARED_FIXTURES_DIR "/import/nwind.mdb"));
  if (!archive.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the shared Access fixture is absent";
  const QByteArray original = archive.readAll();
  // Nancy Davolio's birth date, 8 December 1948, as Access stores it: days since 30/12/1899.
  const auto stored = [](double days) { return QByteArray(reinterpret_cast<const char*>(&days), sizeof days); };
  const qsizetype at = original.indexOf(stored(17875));
  ASSERT_GE(at, 0);
  ASSERT_EQ(original.indexOf(stored(17875), at + 1), -1);
  for (const double days : {2958466.0 /* 01/01/10000 */, -700000.0 /* before the year 1 */}) {
    SCOPED_TRACE(days);
    QByteArray damaged = original;
    damaged.replace(at, 8, stored(days));
    const QString path = DataPath + "/dipendenti.mdb";
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write(damaged);
    copy.close();
    connect(path);
    chooseTable("Employees");
    ASSERT_GT(rows(), 1);
    int birth = 0, name = 0;
    for (int c = 1; c <= fields(); ++c) {
      if (heading(c).endsWith(" BirthDate")) birth = c;
      if (heading(c).endsWith(" LastName")) name = c;
    }
    ASSERT_TRUE(birth > 0 && name > 0);
    int davolio = -1;
    for (int r = 0; r < rows(); ++r) {
      if (cell(r, name) == "Davolio") davolio = r;
      else EXPECT_FALSE(cell(r, birth).isEmpty()) << r;
    }
    ASSERT_GE(davolio, 0);
    EXPECT_EQ(cell(davolio, birth), "");
    for (int c = 1; c <= fields(); ++c) EXPECT_EQ(cell(davolio, c, Qt::ToolTipRole), unreadableDateNote("BirthDate")) << c;
    EXPECT_EQ(cell(davolio == 0 ? 1 : 0, birth, Qt::ToolTipRole), "");
  }
}

// A figure of this process from /proc/self/status ("VmRSS:", "VmHWM:"), in kB; -1 without it.
qint64 ownMemory(const QByteArray& figure) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(figure)) return line.mid(figure.size()).simplified().split(' ').value(0).toLongLong();
  return -1;
}

// A file of a few KB whose sheet declares 65,536 x 256 cells is refused with its size when the
// sheet is chosen, and the tool never holds its cells: its peak memory over the pick stays near
// what it held before.
TEST_F(ImportMainWindowTest, ASheetDeclaringMillionsOfCellsIsRefusedWithItsSizeAndNeverHeld) {
  const QString path = writeSheetDeclaring(DataPath + "/enorme.xls", 65536, 256);
  // The kernel's high-water mark of this process, brought down to what it holds now.
  QFile peak("/proc/self/clear_refs");
  if (!peak.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || peak.write("5") != 1)
    GTEST_SKIP() << "this system does not let a process reset its peak memory";
  peak.close();
  const qint64 before = ownMemory("VmRSS:");
  ASSERT_GT(before, 0);
  connect(path);
  chooseTable("Clienti");
  const qint64 highest = ownMemory("VmHWM:");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{{"Connessione effettuata", 64, ""},
                                       {"Il foglio Clienti ha 65.536 righe e 256 colonne (16.777.216 celle): troppo "
                                        "grande per un elenco di clienti o fornitori, che ne può avere al massimo "
                                        "1.000.000",
                                        48, "Errore"}}));
  EXPECT_EQ(rows(), 0);
  EXPECT_LT(double(highest) / double(before), 1.5) << highest << " kB at the peak, " << before << " kB before";
}

// Counts the paint events a widget gets.
class Paints : public QObject {
 public:
  explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

QProgressDialog* shownProgress() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog != nullptr && dialog->isVisible()) return dialog;
  return nullptr;
}

// A reader that stalls (as a damaged file can make the reading libraries do) while the file is
// picked or a sheet chosen keeps neither the window from repainting nor the operator from giving
// up: the progress window comes up, and its "&Annulla" ends the reader and the pick with nothing
// said; the tool then goes on with the next file.
TEST_F(ImportMainWindowTest, WhileTheReaderStallsTheWindowRepaintsAndAnnullaEndsTheReader) {
  installProgressDialog();
  // Each look at the clock passes the delay: the progress window comes up at the first.
  std::chrono::steady_clock::time_point now{};
  setProgressClock([&now] { return now += kProgressDelay; });
  window->show();
  const Paints paints(window);
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<void()> pick;
  };
  // The window has no source before the first: the only readers that can end are those stalled.
  const std::vector<Case> cases = {
      {"file picked", [] {}, [&] { connect(workbook); }},
      {"sheet chosen", [&] { connect(workbook); }, [&] { chooseTable("Clienti"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    messages.clear();
    const std::set<qint64> readers = livingReaders();
    int paintsWhileWaiting = -1;
    bool pressed = false;
    QTimer operatorAtTheScreen;
    QObject::connect(&operatorAtTheScreen, &QTimer::timeout, [&] {
      QProgressDialog* progress = shownProgress();
      if (progress == nullptr || pressed) return;
      if (paintsWhileWaiting < 0) paintsWhileWaiting = paints.count;
      window->update();
      if (paints.count == paintsWhileWaiting) return;
      pressed = true;
      progress->findChild<QPushButton*>()->click();
    });
    operatorAtTheScreen.start(0);
    setSourceReaderFaultForTests("blocco");
    c.pick();
    setSourceReaderFaultForTests(QString());
    operatorAtTheScreen.stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(shownProgress(), nullptr);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(endedOf(readers).size(), 1u);
  }
  EXPECT_EQ(window->SourcePath(), workbook);
  chooseTable("Fornitori");
  EXPECT_EQ(rows(), 1);
}

TEST_F(ImportMainWindowTest, OkNamesTheFirstChoiceMissing) {
  ASSERT_EQ(window->control<QComboBox>("combo5")->findText("Azienda modello"), 0);
  const auto okShows = [&](const QString& expected) {
    messages.clear();
    click(*window, "command1");
    EXPECT_EQ(messages.prompts(), expected.isEmpty() ? QStringList{} : QStringList{expected});
  };
  okShows("Non è stata selezionata la tabella");
  connect(workbook);
  chooseTable("Vuoto");
  okShows("Non è stata selezionata l'azienda");
  chooseCompany();
  // The seeded company has its year 2016 only; the list offers it chosen.
  auto* years = window->control<QComboBox>("combo4");
  ASSERT_EQ(years->count(), 1);
  EXPECT_EQ(years->currentText(), "2016");
  years->setCurrentIndex(-1);
  okShows("Non è stato selezionato l'anno");
  years->setCurrentIndex(0);
  // A sheet without data rows: nothing to do, nothing said.
  okShows("");
  EXPECT_TRUE(modals.seen().isEmpty());
}

TEST_F(ImportMainWindowTest, TheYearListHoldsEveryYearOfTheCompanyWithTheCurrentOneChosen) {
  // Years on either side of the current one (the clock says 2016), one of them with a gap.
  for (const char* year : {"2013", "2015", "2017"})
    ASSERT_EQ(datafiles::create(*findDataFile("ct"), dataFileNameFor(DataPath, year, "AA", "ct")), 0) << year;
  chooseCompany();
  auto* years = window->control<QComboBox>("combo4");
  QStringList listed;
  for (int i = 0; i < years->count(); ++i) listed << years->itemText(i);
  EXPECT_EQ(listed, (QStringList{"2013", "2015", "2016", "2017"}));
  EXPECT_EQ(years->currentText(), "2016");
}

TEST_F(ImportMainWindowTest, EachRowOpensItsRegistrationWindowAndIsRegistered) {
  struct Case {
    QString sheet;
    QString kindOption;
    QString windowName;
    Columns columns;
    QStringList names;
    QString accountType, mastro, email, phone;
    QStringList prompts;
  };
  const QString numberPhone =
      QString::fromUtf8("Tel.: \"5551234\" viene da una cella numerica, lo zero iniziale può essere andato perso");
  const std::vector<Case> cases = {
      // Neri's phone is a number cell: its row is shown with a warning.
      {"Clienti", "Option1", "RCLIENTE", {{1, "1"}, {3, "2"}, {9, "3"}, {11, "4"}},
       {"Verdi & C. srl", "Neri spa"}, "c", "00001", "verdi@example.it", "011 22",
       {numberPhone, "Importazione terminata"}},
      {"Fornitori", "Option2", "regforn", {{1, "1"}, {12, "2"}}, {"Gialli snc"}, "f", "00002", "", "",
       {"Importazione terminata"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet.toStdString());
    connect(workbook);
    chooseTable(c.sheet);
    chooseCompany();
    for (int i = 1; i <= ImportedFieldCount; ++i) window->setText(ctl::arrayName("FF", i), "");
    map(c.columns);
    click(*window, c.kindOption);
    // The year's files are opened by "OK": the counter is read afterwards.
    int32_t before = -1;
    for (int i = 0; i < c.names.size(); ++i) {
      modals.expect(c.windowName, [&, i](Form& w) {
        if (i == 0) before = conto();
        EXPECT_EQ(w.text("text1"), c.names[i]);
        click(w, "command1");
      });
    }
    messages.clear();
    click(*window, "command1");
    EXPECT_TRUE(modals.allUsed());
    EXPECT_EQ(messages.prompts(), c.prompts);
    ASSERT_EQ(conto(), before + c.names.size());
    const std::optional<AccountRecord> first = account(before + 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->AccountName, c.names[0]);
    EXPECT_EQ(first->AccountType, c.accountType);
    EXPECT_EQ(first->MastroNumber, c.mastro);
    EXPECT_EQ(first->FullAccountCode, c.mastro + QString("%1").arg(before + 1, 5, 10, QChar(u'0')));
    EXPECT_EQ(first->PaymentTerms, "Rimessa diretta a vista");
    EXPECT_EQ(first->Email, c.email);
    EXPECT_EQ(first->Phone, c.phone);
  }
}

// Codes typed as numbers lose their leading zeros in the sheet (00184 is kept as 184), whether or
// not a "00000" format shows them: an Italian code of fixed width gets them back from its width,
// one without (a phone number) is warned about, and so is whatever the customer window would warn
// about; a party abroad (province "EE") keeps its codes as the sheet holds them, and a 0 is no
// code. Text cells come as typed, without the blanks around them.
TEST_F(ImportMainWindowTest, CodesComeAsTheOfficeTypedThemOrTheRowIsWarnedAbout) {
  const QString path = writeWorkbook(DataPath + "/codici.xls", QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Codici')
def zeros(n): return xlwt.easyxf(num_format_str='0' * n)
rows = [
  ['Nome', 'CAP', 'Partita iva', 'Codice fiscale', 'Telefono', 'Provincia'],
  ['Numeri', 184, 1234567897, 743110157, None],
  ['Milano', 20100, 12345678903, 12345678903, None],
  ['Formato', (184, zeros(5)), (1234567897, zeros(11)), (743110157, zeros(11)), None],
  ['Testi', ' 00184', '01234567897 ', ' 00743110157 ', '06 1234567'],
  ['Prefisso', 1840000, 'IT01234567897', None, 612345678],
  ['Spazi', '00184', '012 345 678 97', None, None],
  ['Roma', 184, 1234567897, None, None, 'RM'],
  ['Wien', 1010, 123456789, None, None, 'EE'],
  ['Zurigo', 8001, None, None, None, 'ee'],
  ['Senza CAP', 0, None, None, None, 'RM'],
]
for r, row in enumerate(rows):
  for c, value in enumerate(row):
    if isinstance(value, tuple): sheet.write(r, c, value[0], value[1])
    elif value is not None: sheet.write(r, c, value)
book.save(sys.argv[1])
)"));
  struct Case {
    QString postCode, vatNumber, fiscalCode, phone;  // as the window shows them
    QStringList warnings;
    QString storedPostCode, storedVatNumber;
  };
  const QString vatLength = QStringLiteral("Partita iva: deve avere 11 cifre");
  const std::vector<Case> cases = {
      {"00184", "01234567897", "00743110157", "", {}, "00184", "01234567897"},
      {"20100", "12345678903", "12345678903", "", {}, "20100", "12345678903"},
      {"00184", "01234567897", "00743110157", "", {}, "00184", "01234567897"},
      {"00184", "01234567897", "00743110157", "06 1234567", {}, "00184", "01234567897"},
      // Shown whole and warned about; registered anyway, it is cut to its field as the window cuts.
      // The VAT number loses the "IT" invoices print before it.
      {"1840000", "01234567897", "", "612345678",
       {QString::fromUtf8("CAP: \"1840000\" ha più di 5 caratteri"),
        QString::fromUtf8("Tel.: \"612345678\" viene da una cella numerica, lo zero iniziale può essere andato perso")},
       "18400", "01234567897"},
      {"00184", "012 345 678 97", "", "", {vatLength}, "00184", "012 345 678"},
      // An Italian province's codes get their zeros back; a party abroad keeps its codes as the
      // sheet holds them (the customer window's warning of a VAT number's length stands); a 0 is
      // no code.
      {"00184", "01234567897", "", "", {}, "00184", "01234567897"},
      {"1010", "123456789", "", "", {vatLength}, "1010", "123456789"},
      {"8001", "", "", "", {}, "8001", ""},
      {"", "", "", "", {}, "", ""},
  };
  connect(path);
  chooseTable("Codici");
  chooseCompany();
  map({{1, "1"}, {5, "6"}, {6, "2"}, {7, "3"}, {8, "4"}, {9, "5"}});
  QStringList expectedPrompts;
  int32_t before = -1;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    if (!c.warnings.isEmpty()) expectedPrompts << c.warnings.join(u'\n');
    modals.expect("RCLIENTE", [&, i](Form& w) {
      if (i == 0) before = conto();
      EXPECT_EQ((QStringList{w.text("text4"), w.text("TEXT7"), w.text("text9"), w.text("text13")}),
                (QStringList{c.postCode, c.vatNumber, c.fiscalCode, c.phone}))
          << w.text("text1").toStdString();
      click(w, "command1");
    });
  }
  expectedPrompts << "Importazione terminata";
  messages.clear();
  click(*window, "command1");
  EXPECT_TRUE(modals.allUsed());
  EXPECT_EQ(messages.prompts(), expectedPrompts);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::optional<AccountRecord> stored = account(before + 1 + int(i));
    ASSERT_TRUE(stored) << i;
    EXPECT_EQ((QStringList{stored->PostCode, stored->VatNumber, stored->FiscalCode, stored->Phone}),
              (QStringList{cases[i].storedPostCode, cases[i].storedVatNumber, cases[i].fiscalCode, cases[i].phone}))
        << stored->AccountName.toStdString();
  }
}

TEST_F(ImportMainWindowTest, SkippingEveryRowImportsNothingAndTheRunStillEnds) {
  connect(workbook);
  chooseTable("Clienti");
  chooseCompany();
  map({{1, "1"}});
  int32_t before = -1;
  QStringList names;
  for (int i = 0; i < 2; ++i) {
    modals.expect("RCLIENTE", [&](Form& w) {
      before = conto();
      names << w.text("text1");
      click(w, "Command2");
    });
  }
  messages.clear();
  click(*window, "command1");
  EXPECT_EQ(names, (QStringList{"Verdi & C. srl", "Neri spa"}));
  EXPECT_EQ(conto(), before);
  EXPECT_EQ(messages.prompts(), QStringList{"Importazione terminata"});
}

TEST_F(ImportMainWindowTest, ARefusedColumnMapOpensNoWindow) {
  connect(workbook);
  chooseTable("Clienti");
  chooseCompany();
  for (const auto& [columns, refusal] :
       std::vector<std::pair<Columns, QString>>{
           {{{2, "1"}}, NoNameColumnText}, {{{1, "1"}, {5, "5"}}, WrongColumnText}}) {
    for (int i = 1; i <= ImportedFieldCount; ++i) window->setText(ctl::arrayName("FF", i), "");
    map(columns);
    messages.clear();
    click(*window, "command1");
    EXPECT_EQ(messages.prompts(), QStringList{refusal});
  }
  EXPECT_TRUE(modals.seen().isEmpty());
}

TEST_F(ImportMainWindowTest, AYearOfTheOlderLayoutIsRefusedAndNothingIsWritten) {
  connect(workbook);
  chooseTable("Clienti");
  chooseCompany();
  map({{1, "1"}});
  // The year's counters as a release before 9 left them.
  int32_t handle = 0;
  ASSERT_EQ(datafiles::open(dataFileNameFor(DataPath, "2016", "AA", "pr"), handle), 0);
  Table<CounterRecord> counters("pr", handle);
  Read<CounterRecord> version = counters.find("versione");
  CounterRecord older = version ? version.record() : CounterRecord{};
  older.CounterText = "8.5.3";
  ASSERT_EQ(counters.put("versione", older, isam::InsertOrReplace), 0);
  const int32_t before = storedRecord(counters.find("conto")).CounterValue;
  EXPECT_EQ(datafiles::close(handle), 0);

  messages.clear();
  click(*window, "command1");
  EXPECT_EQ(messages.prompts(),
            QStringList{"Il piano dei conti di quest'anno è nel formato precedente: aprire l'anno con Zenfo prima di importare"});
  EXPECT_TRUE(modals.seen().isEmpty());
  EXPECT_EQ(conto(), before);
}

TEST_F(ImportMainWindowTest, SfogliaOffersTheFilesOfTheChosenKind) {
  QStringList filters;
  const auto previous = setOpenFileDialogHandler([&](const QString&, const QString& filter, const OpenFileOptions&) {
    filters << filter;
    return filters.size() == 1 ? workbook : QString();
  });
  click(*window, "command3");
  EXPECT_EQ(window->text("text99"), workbook);
  click(*window, "option11");
  click(*window, "command3");
  // A cancelled dialog empties the path.
  EXPECT_EQ(window->text("text99"), "");
  EXPECT_EQ(filters, (QStringList{"Access(*.mdb)", "Excel(*.xls)"}));
  setOpenFileDialogHandler(previous);
}

TEST_F(ImportMainWindowTest, TerminaAnsweredNoKeepsTheWindowAndYesEndsTheRun) {
  messages.answerNext(AnswerNo);
  click(*window, "command2");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Uscire dal programma?", 292, ""}}));
  EXPECT_EQ(endings, 0);
  messages.answerNext(AnswerYes);
  click(*window, "command2");
  EXPECT_EQ(endings, 1);
}

} // namespace
} // namespace zenfo::test
