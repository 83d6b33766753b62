// Prints through a real print service (a private CUPS daemon whose printers keep what they are
// sent): each document arrives with its page size, its orientation and every word of the PDF the
// program writes for it, or is refused with a word before anything is sent; a print the service
// did not take is never said printed, and the preview it came from stays open.
#include "common/report/print_outcome.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "platform/print_queue.h"
#include "support/print_service.h"
#include "support/report_test.h"

#include <QDir>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace zenfo::test {
namespace {

// The size of every page of a PDF, in points, as pdfinfo reads it.
QList<QSizeF> pageSizes(const QString& pdf) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("999"), pdf});
  if (!info.waitForFinished(60'000)) return {};
  QList<QSizeF> sizes;
  static const QRegularExpression size(QStringLiteral(R"(Page +\d+ size: +([\d.]+) x ([\d.]+) pts)"));
  for (auto match = size.globalMatch(QString::fromUtf8(info.readAllStandardOutput())); match.hasNext();) {
    const QRegularExpressionMatch page = match.next();
    sizes << QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
  }
  return sizes;
}

constexpr double kPointsPerMm = 72.0 / 25.4;

class PrintServiceTest : public ReportPrinterTest {
 protected:
  void SetUp() override {
    ReportPrinterTest::SetUp();
    ASSERT_TRUE(service.running()) << service.why().toStdString();
    for (const auto& [name, driver] : {std::pair{"Laser", PrivatePrintService::laserDriver()},
                                       std::pair{"Lettera", PrivatePrintService::laserDriver(true)},
                                       std::pair{"Aghi", PrivatePrintService::dotMatrixDriver()}})
      ASSERT_TRUE(service.addPrinter(name, driver)) << service.why().toStdString();
    // The printer is the service's, not the file the report tests print into.
    setPrinterOutputFileForTests({});
  }

  // Three pages of a register: a line of 120 columns whose last word sits at the right edge.
  static std::shared_ptr<const ReportDocument> registerPages(PageOrientation orientation, PaperKind paper) {
    ReportPrinter printer;
    ReportSetup setup = ReportSetup::fromParameters();
    setup.orientation = orientation;
    printer.StartReport(false, setup);
    if (paper != PaperKind::A4) printer.setPaper({paper, 0});
    for (int page = 1; page <= 3; ++page) {
      if (page > 1) printer.newPage();
      printer.PrintReportLine(QStringLiteral("REGISTRO IVA VENDITE - Pagina %1 - Città, perché").arg(page));
      printer.PrintReportLine(QStringLiteral("INIZIO") + QString(108, u'.') + QStringLiteral("ULTIMA"));
    }
    return printer.finishDocument();
  }

  // Prints the document on the printer `name` as the printer dialog hands it over.
  static bool printOn(const ReportDocument& document, const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    return printReportOnChosenPrinter(document, printer);
  }

  PrivatePrintService service;
};

TEST_F(PrintServiceTest, EachPaperArrivesAsLaidOutOrIsRefusedWithAWord) {
  const double a4w = 210 * kPointsPerMm, a4h = 297 * kPointsPerMm;
  const struct {
    const char* what;
    const char* printer;
    PageOrientation orientation;
    PaperKind paper;
    QSizeF arrives;        // points; empty: refused
    const char* refusal;   // the words of the refusal
  } cases[] = {
      {"A4 across on a laser", "Laser", PageOrientation::Landscape, PaperKind::A4, {a4h, a4w}, ""},
      {"A4 upright on a laser", "Laser", PageOrientation::Portrait, PaperKind::A4, {a4w, a4h}, ""},
      {"11 inches on an A4 laser", "Laser", PageOrientation::Portrait, PaperKind::Inches11, {},
       "non accetta fogli di 209,9 × 279,4 mm"},
      {"12 inches on an A4 laser", "Laser", PageOrientation::Portrait, PaperKind::Inches12, {},
       "non accetta fogli di 209,9 × 304,8 mm"},
      {"11 inches on a Letter laser", "Lettera", PageOrientation::Portrait, PaperKind::Inches11, {612, 792}, ""},
      {"12 inches on a Letter laser", "Lettera", PageOrientation::Portrait, PaperKind::Inches12, {},
       "non accetta fogli di 215,9 × 304,8 mm"},
      {"11 inches on a dot-matrix", "Aghi", PageOrientation::Portrait, PaperKind::Inches11, {a4w, 792}, ""},
      {"12 inches on a dot-matrix", "Aghi", PageOrientation::Portrait, PaperKind::Inches12, {a4w, 864}, ""},
      {"12 inches across on a dot-matrix", "Aghi", PageOrientation::Landscape, PaperKind::Inches12, {864, a4w}, ""},
  };
  std::map<QString, int> printed;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    const auto document = registerPages(c.orientation, c.paper);
    const QString reference = file(QStringLiteral("riferimento.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(*document, reference, error)) << error.toStdString();
    const int jobs = printJobsForTests();
    const bool done = printOn(*document, c.printer);
    if (c.arrives.isEmpty()) {
      EXPECT_FALSE(done);
      EXPECT_EQ(printJobsForTests(), jobs);
      ASSERT_EQ(messages.shown().size(), 1u);
      EXPECT_EQ(messages.shown()[0].style, 16);
      EXPECT_TRUE(messages.shown()[0].prompt.contains(QString::fromUtf8(c.refusal)))
          << messages.shown()[0].prompt.toStdString();
      EXPECT_TRUE(messages.shown()[0].prompt.contains(QStringLiteral("non è stata inviata")));
      continue;
    }
    ASSERT_TRUE(done) << (messages.shown().empty() ? std::string() : messages.shown()[0].prompt.toStdString());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(printJobsForTests(), jobs + 1);
    const QStringList arrived = service.jobsOf(c.printer, ++printed[c.printer]);
    ASSERT_EQ(arrived.size(), printed[c.printer]);
    const QList<QSizeF> sizes = pageSizes(arrived.last());
    ASSERT_EQ(sizes.size(), 3);
    for (const QSizeF& size : sizes) {
      EXPECT_NEAR(size.width(), c.arrives.width(), 1.0);
      EXPECT_NEAR(size.height(), c.arrives.height(), 1.0);
    }
    EXPECT_EQ(pdfText(arrived.last()), pdfText(reference));
    EXPECT_TRUE(pdfText(arrived.last()).contains(QStringLiteral("ULTIMA")));
    EXPECT_TRUE(PrivatePrintService::optionsOf(arrived.last()).contains(QStringLiteral("media=")));
  }
}

// The copies and the sides the printer dialog chose go with the job. The job is made in memory:
// a temporary folder that takes no file leaves it whole.
TEST_F(PrintServiceTest, TheDialogsCopiesAndSidesGoWithTheJob) {
  const auto document = registerPages(PageOrientation::Portrait, PaperKind::A4);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QStringLiteral("Laser"));
  printer.setCopyCount(3);
  printer.setCollateCopies(true);
  printer.setDuplex(QPrinter::DuplexLongSide);
  const QByteArray temporary = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(file(QStringLiteral("manca/manca"))));
  const bool printed = printReportOnChosenPrinter(*document, printer);
  qputenv("TMPDIR", temporary);
  ASSERT_TRUE(printed);
  const QStringList arrived = service.jobsOf(QStringLiteral("Laser"), 1);
  ASSERT_EQ(arrived.size(), 1);
  EXPECT_EQ(pageSizes(arrived.last()).size(), 3);
  const QString options = PrivatePrintService::optionsOf(arrived.last());
  EXPECT_TRUE(options.contains(QStringLiteral("copies=3"))) << options.toStdString();
  EXPECT_TRUE(options.contains(QStringLiteral("sides=two-sided-long-edge"))) << options.toStdString();
}

// A print the service did not take is told failed, as what happened, and nothing is counted
// printed: the printer refusing jobs, removed after the dialog, or the service stopped answering
// (told within the wait, not minutes later).
TEST_F(PrintServiceTest, APrintTheServiceDidNotTakeIsNeverSaidPrinted) {
  const auto document = registerPages(PageOrientation::Portrait, PaperKind::A4);
  const struct {
    const char* what;
    std::function<bool()> before;
    const char* words;
  } cases[] = {
      {"refusing jobs", [&] { return service.refuseJobs(QStringLiteral("Laser")); },
       "La stampante Laser non accetta stampe in questo momento: la stampa non è stata inviata."},
      {"removed after the dialog", [&] { return service.removePrinter(QStringLiteral("Lettera")); },
       "La stampante Lettera non è più installata: la stampa non è stata inviata."},
      {"stalled", [&] {
         service.stall();
         return true;
       },
       "Il servizio di stampa del sistema non ha risposto entro 8 secondi: la stampa non è stata inviata alla "
       "stampante Aghi."},
  };
  const char* printers[] = {"Laser", "Lettera", "Aghi"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    messages.clear();
    // The printer as the dialog hands it over, then the world changes.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printers[i]);
    ASSERT_EQ(printer.printerName(), printers[i]);
    ASSERT_TRUE(cases[i].before()) << service.why().toStdString();
    const int jobs = printJobsForTests();
    EXPECT_FALSE(printReportOnChosenPrinter(*document, printer));
    service.resume();
    EXPECT_EQ(printJobsForTests(), jobs);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].style, 16);
    EXPECT_TRUE(messages.shown()[0].prompt.startsWith(QString::fromUtf8(cases[i].words)))
        << messages.shown()[0].prompt.toStdString();
    EXPECT_EQ(service.jobsOf(printers[i], 0), QStringList{});
  }
}

// From the preview, "&Stampa" on a default printer that refuses jobs: the operator is told, the
// preview stays open with its pages (to be saved as a PDF, or printed elsewhere), and the print
// is not taken for printed.
TEST_F(PrintServiceTest, APreviewWhosePrintWasRefusedStaysOpen) {
  ASSERT_TRUE(service.setDefault(QStringLiteral("Laser"))) << service.why().toStdString();
  ASSERT_TRUE(service.refuseJobs(QStringLiteral("Laser"))) << service.why().toStdString();
  bool stayedOpen = false;
  modals.expect("ANTEP", [&](Form& preview) {
    QPointer<Form> window = &preview;
    click(preview, "command1");
    stayedOpen = window && !window->isClosed();
    if (window) click(preview, "command3");
  });
  ReportPrinter printer;
  printer.StartReport(true);
  printer.PrintReportLine(QStringLiteral("ELENCO CLIENTI"));
  EXPECT_FALSE(reachedPrinterOrFile(printer.EndReport()));
  EXPECT_TRUE(modals.allUsed());
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].prompt.contains(QStringLiteral("non accetta stampe")));
  // Straight to the printer, without the preview: failed, nothing kept as a PDF in its place.
  messages.clear();
  printer.StartReport(false);
  printer.PrintReportLine(QStringLiteral("ELENCO CLIENTI"));
  EXPECT_EQ(printer.EndReport(), PrintOutcome::Failed);
  EXPECT_EQ(QDir(DataPath + QStringLiteral("Temp")).entryList({QStringLiteral("*.pdf")}), QStringList{});
}

// With the print service down while printers are set up, a direct print is kept as a PDF as
// without a printer, and the words say the service does not answer; the printer dialog's choice
// says so too, and nothing is kept.
TEST_F(PrintServiceTest, TheServiceDownIsSaidSoAndTheDirectPrintIsKept) {
  service.kill();
  ReportPrinter printer;
  printer.StartReport(false);
  printer.PrintReportLine(QStringLiteral("ELENCO FORNITORI"));
  EXPECT_EQ(printer.EndReport(), PrintOutcome::Printed);
  const QStringList files = QDir(DataPath + QStringLiteral("Temp")).entryList({QStringLiteral("*.pdf")});
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(pdfText(DataPath + QStringLiteral("Temp/") + files[0]).contains(QStringLiteral("ELENCO FORNITORI")));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].prompt.startsWith(
      QStringLiteral("Il servizio di stampa del sistema non risponde: la stampa è stata salvata nel file ")))
      << messages.shown()[0].prompt.toStdString();
  messages.clear();
  EXPECT_FALSE(printOn(*registerPages(PageOrientation::Portrait, PaperKind::A4), QStringLiteral("Laser")));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].prompt.startsWith(QStringLiteral("Il servizio di stampa del sistema non risponde")));
}

} // namespace
} // namespace zenfo::test
