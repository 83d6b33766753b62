// "Stampa" of a Spesometro file: previewed and saved as PDF, or sent to the printer; refused files
// print nothing and leave the next print working; a long file shows its progress; ELENCO's
// "Sfoglia" and "Stampa". The files printed, complete.spe and replacing.spe of print_inputs/, are
// hand-laid print inputs, not writer output.
#include "common/globals.h"
#include "common/progress.h"
#include "common/ui/open_file_dialog.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "spesometro/ui/spesometro_print_run.h"
#include "spesometro_file_fixture.h"
#include "spesometro_fixture.h"
#include "support/expected_text.h"
#include "support/report_test.h"
#include "support/scoped_handler.h"
#include "support/window_driver.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>

namespace zenfo::test {
namespace {

// Prints Spesometro files through PrintSpesometroFile and through ELENCO's buttons, then judges
// the run by its outcome, the messages shown, the printer jobs, the last report document and the
// text read back from the PDF. Windows that open inside a call are answered by handlers, so a
// handler is set before the call that needs it. Job counts run on from one print to the next, so
// tests note the count first and compare against it.
QString printRunPut(const QString& path, const QByteArray& bytes) {
  QFile out(path);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  return path;
}

// A page without text leaves an empty part, which is dropped, so an index here can lag behind the
// document's: with the title page empty, entry 1 is the document's page 2, counted from 0.
QStringList pdfPageTexts(const QString& pdf) { return pdfText(pdf).split(QChar('\f'), Qt::SkipEmptyParts); }

class SpesometroPrintRunTest : public ReportPrinterTest {
 protected:
  // The member hides the free function of the same name; without the test:: qualifier the call
  // would find this member again and recurse without end.
  QString printRunPut(const QString& name, const QByteArray& bytes) { return test::printRunPut(file(name), bytes); }
};

TEST_F(SpesometroPrintRunTest, PreviewSavesThePagesAsPdf) {
  const QString path = printRunPut(QStringLiteral("RSSMRA75C12F205K-2014.spe"), spesometroPrintInput(QStringLiteral("complete.spe")));
  const QString pdf = file(QStringLiteral("spesometro.pdf"));
  // Set before the print because the preview opens inside PrintSpesometroFile; allUsed() below
  // then proves that it did come up.
  modals.expect("ANTEP", [&](Form& window) { savePreviewAsPdf(window, pdf); });
  EXPECT_EQ(PrintSpesometroFile(path, true), PrintOutcome::SavedAsPdf);
  EXPECT_TRUE(modals.allUsed());
  EXPECT_EQ(messages.prompts(), QStringList{"La stampa è stata salvata nel file " + pdf});
  const QStringList pages = pdfPageTexts(pdf);
  ASSERT_EQ(pages.size(), 11);  // the title page shows no text
  EXPECT_TRUE(pages[1].startsWith(QStringLiteral("RSSMRA75C12F205K 0 0 0 0 0 0 0 1"))) << pages[1].toStdString();
  EXPECT_TRUE(pages[1].contains(QStringLiteral("15 01 2014"))) << pages[1].toStdString();
  EXPECT_TRUE(pages[1].contains(QStringLiteral("1.234.567")));
  // One copy of each picture in the document, whatever the number of pages that show it.
  const auto document = lastReportDocument();
  ASSERT_EQ(document->pageCount(), 12);
  // Equal cache keys mean that the two images share their pixel data. The next check, on two
  // different pictures, keeps this one from passing merely because one image serves the whole
  // document.
  EXPECT_EQ(document->pages[4].pictures.at(0).image.cacheKey(), document->pages[5].pictures.at(0).image.cacheKey());
  EXPECT_NE(document->pages[2].pictures.at(0).image.cacheKey(), document->pages[4].pictures.at(0).image.cacheKey());
}

TEST_F(SpesometroPrintRunTest, WithoutPreviewThePagesGoToThePrinter) {
  const QString path = printRunPut(QStringLiteral("a.spe"), spesometroPrintInput(QStringLiteral("replacing.spe")));
  const int jobs = printJobsForTests();
  EXPECT_EQ(PrintSpesometroFile(path, false), PrintOutcome::Printed);
  EXPECT_EQ(printJobsForTests(), jobs + 1);
  EXPECT_EQ(lastReportDocument()->pageCount(), 4);
  const QStringList pages = pdfPageTexts(printerFile);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("OFFICINA MECCANICA BIANCHI & FIGLI S.R.L.")));
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SpesometroPrintRunTest, RefusedFilesPrintNothingAndTheNextPrintWorks) {
  const QByteArray good = spesometroPrintInput(QStringLiteral("replacing.spe"));
  // Held so that the end of the test can show it is still the last document: a refusal has to come
  // before a new one is begun.
  const auto before = lastReportDocument();
  const int jobs = printJobsForTests();

  // An empty path, a deleted file and a folder are dropped without a message, unlike the files
  // below, which can be read but are refused with one.
  EXPECT_EQ(PrintSpesometroFile(QString(), true), PrintOutcome::Dropped);
  const QString deleted = printRunPut(QStringLiteral("deleted.spe"), good);
  QFile::remove(deleted);
  EXPECT_EQ(PrintSpesometroFile(deleted, true), PrintOutcome::Dropped);
  EXPECT_EQ(PrintSpesometroFile(file(QString()), true), PrintOutcome::Dropped);  // a folder
  EXPECT_TRUE(messages.shown().empty());

  QByteArray otherSupply = good;
  // Five characters replace five, in columns 16 to 20, so the record keeps its length and the
  // refusal comes from the supply code, not from shifted columns.
  otherSupply.replace(15, 5, "CUR16");
  QByteArray noF10 = good;
  noF10.replace(529, 3, "   ");
  QByteArray dSecond = good;
  // A record takes 1900 bytes with its CR LF, so this offset is the type letter of the second
  // record.
  dSecond[1900] = 'D';
  struct Case {
    const char* what;
    QByteArray bytes;
    ShownMessage shown;
    int beeps;
  };
  const QString invalid = QStringLiteral("Il file non è valido");
  const Case cases[] = {
      {"another supply", otherSupply, {invalid, 48, QString()}, 0},
      {"NSP00 without F10", noF10, {invalid, 48, QString()}, 0},
      {"a D record in second place", dSecond, {invalid + QStringLiteral(", manca record B"), 48, QString()}, 0},
      {"an empty file", QByteArray(), {QStringLiteral("Il file \"cut.spe\" è vuoto o incompleto"), 48, QStringLiteral("Errore")}, 1},
      {"cut after line 1", good.left(1900), {QStringLiteral("Il file \"cut.spe\" è vuoto o incompleto"), 48, QStringLiteral("Errore")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the beep count as well; otherwise the second case that beeps would find 2.
    messages.clear();
    const QString path = printRunPut(QStringLiteral("cut.spe"), c.bytes);
    EXPECT_EQ(PrintSpesometroFile(path, true), PrintOutcome::Dropped);  // no preview expected
    EXPECT_EQ(messages.shown(), std::vector<ShownMessage>{c.shown});
    EXPECT_EQ(messages.beeps(), c.beeps);
  }
  EXPECT_EQ(lastReportDocument(), before);  // no document begun
  EXPECT_EQ(printJobsForTests(), jobs);

  messages.clear();
  EXPECT_EQ(PrintSpesometroFile(printRunPut(QStringLiteral("good.spe"), good), false), PrintOutcome::Printed);
  EXPECT_EQ(lastReportDocument()->pageCount(), 4);
  EXPECT_TRUE(messages.shown().empty());
}

// A long file: the progress shows with "&Annulla"; cancelled, nothing is previewed or printed.
TEST_F(SpesometroPrintRunTest, ALongFileShowsItsProgressAndCanBeCancelled) {
  QByteArray bytes = spesometroPrintInput(QStringLiteral("replacing.spe"));
  // The third record, one FE module, is taken out and put back 400 times in the same position, so
  // the file prints 2 + 400 + 1 = 403 pages where the short one prints 4.
  const QByteArray fe = bytes.mid(2 * 1900, 1900);
  QByteArray many = bytes.left(2 * 1900);
  for (int i = 0; i < 400; ++i) many += fe;
  many += bytes.mid(3 * 1900);
  const QString path = printRunPut(QStringLiteral("long.spe"), many);

  // The factory gives the view away, so the answer about cancelling stays in the test, behind a
  // pointer, where it can change between two prints.
  struct View : ProgressView {
    bool* cancel;
    explicit View(bool* c) : cancel(c) {}
    void setValue(std::int64_t, std::int64_t) override {}
    bool cancelRequested() override { return *cancel; }
  };
  bool cancel = true;
  QStringList titles;
  auto now = std::chrono::steady_clock::time_point{};
  // Each reading adds two seconds, so the time that passes depends on how often the clock is read
  // and not on the speed of the machine.
  ScopedHandler clock{setProgressClock, [&] { return now += std::chrono::seconds(2); }};
  // Noting the title at creation makes titles a count of the views made: one for the long file,
  // none for the short.
  ScopedHandler views{setProgressViewFactory, [&](const QString& title) -> std::unique_ptr<ProgressView> {
                        titles << title;
                        return std::make_unique<View>(&cancel);
                      }};
  const int jobs = printJobsForTests();
  EXPECT_EQ(PrintSpesometroFile(path, true), PrintOutcome::Dropped);  // no preview expected
  EXPECT_EQ(titles, QStringList{QStringLiteral("Stampa comunicazione")});
  EXPECT_EQ(printJobsForTests(), jobs);
  EXPECT_TRUE(messages.shown().empty());

  cancel = false;
  EXPECT_EQ(PrintSpesometroFile(path, false), PrintOutcome::Printed);
  EXPECT_EQ(lastReportDocument()->pageCount(), 2 + 400 + 1);

  // A short file shows none.
  titles.clear();
  EXPECT_EQ(PrintSpesometroFile(printRunPut(QStringLiteral("short.spe"), bytes), false), PrintOutcome::Printed);
  EXPECT_TRUE(titles.isEmpty());
}

// ELENCO's tab "10) Generazione file/Stampa".
class ElencoPrintTest : public SpesometroTest {
 protected:
  void SetUp() override {
    SpesometroTest::SetUp();
    installVatCodes({"22", "10", "4"});
    printerFile = folders.dataFile(QStringLiteral("printer.pdf"));
    setPrinterOutputFileForTests(printerFile);
    setNoPrinterForTests(false);
  }
  ELENCO& open() {
    ELENCO* w = openSpesometro();
    EXPECT_NE(w, nullptr);
    // Tab indexes count from 0, so 9 is the tab numbered 10.
    w->control<QTabWidget>("TabPro1")->setCurrentIndex(9);
    return *w;
  }
  QString printerFile;
};

TEST_F(ElencoPrintTest, SfogliaChoosesTheFileStartingInTheSpesometroFolder) {
  ELENCO& w = open();
  for (const char* name : {"XPButton2028", "XXButton", "Check999"}) EXPECT_TRUE(w.control(name)->isEnabled()) << name;
  EXPECT_TRUE(w.isChecked("Check999"));
  EXPECT_EQ(w.control<QCheckBox>("Check999")->text(), QStringLiteral("Anteprima di stampa "));
  EXPECT_EQ(w.text("Label1(97)"), QStringLiteral("File comunicazione da stampare (deve essere prima generato)"));
  EXPECT_TRUE(w.text("Label999").isEmpty());

  // A folder other than the start folder, so Label999 can match only by taking the dialog's answer
  // as it is. The handler captures it by reference, and clearing it later makes the next answer a
  // cancel.
  QString answer = DataPath + QStringLiteral("altrove/RSSMRA75C12F205K-2014.spe");
  OpenFileOptions asked;
  int calls = 0;
  ScopedHandler dialog{setOpenFileDialogHandler, [&](const QString&, const QString& filter, const OpenFileOptions& options) {
                         ++calls;
                         EXPECT_TRUE(filter.isEmpty());  // every file listed
                         asked = options;
                         return answer;
                       }};
  click(w, "XPButton2028");
  EXPECT_EQ(w.text("Label999"), answer);
  EXPECT_EQ(asked.startFolder, DataPath + QStringLiteral("Spesometro"));
  EXPECT_TRUE(asked.acceptNewName);
  answer.clear();  // cancelled: the file chosen before stays
  click(w, "XPButton2028");
  // Without this count, a second click that opened no dialog would also leave the label unchanged
  // and pass.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(w.text("Label999"), DataPath + QStringLiteral("altrove/RSSMRA75C12F205K-2014.spe"));
}

TEST_F(ElencoPrintTest, StampaAsksForTheFileFirstThenPreviewsWhenTickedAndPrintsOtherwise) {
  ELENCO& w = open();
  const QString path = printRunPut(folders.dataFile(QStringLiteral("a.spe")), spesometroPrintInput(QStringLiteral("complete.spe")));
  const int jobs = printJobsForTests();

  click(w, "XXButton");  // nothing generated or chosen yet: the operator is told to generate it
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{
                                  {"Il file della comunicazione deve essere prima generato con \"Generazione file\", "
                                   "oppure scelto con \"Sfoglia\"",
                                   48, ""}}));
  EXPECT_EQ(printJobsForTests(), jobs);
  messages.clear();

  ScopedHandler dialog{setOpenFileDialogHandler,
                       [&](const QString&, const QString&, const OpenFileOptions&) { return path; }};
  click(w, "XPButton2028");
  int previews = 0;
  // The page count is read while the preview is open, so the document has to be complete by then.
  // Leaving through command3 adds no printer job, as the count below confirms.
  modals.expect("ANTEP", [&](Form& preview) {
    ++previews;
    EXPECT_EQ(lastReportDocument()->pageCount(), 12);
    click(preview, "command3");
  });
  click(w, "XXButton");
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(printJobsForTests(), jobs);

  click(w, "Check999");
  EXPECT_FALSE(w.isChecked("Check999"));
  click(w, "XXButton");  // an unexpected preview would fail the test
  EXPECT_EQ(printJobsForTests(), jobs + 1);
  EXPECT_EQ(pdfPageTexts(printerFile).size(), 11);
  EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace zenfo::test
