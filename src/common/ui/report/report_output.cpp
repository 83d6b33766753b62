#include "common/ui/report/report_output.h"

#include "platform/seam.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "common/globals.h"
#include "common/message.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_renderer.h"
#include "common/whole_file.h"

namespace zenfo {

namespace {

Seam<QString> testPrinterFile;
Seam<bool> forceNoPrinter;
int printJobs = 0;

const QString kPrintTitle = QStringLiteral("Stampa");

// A4 by its own size code; the other papers keep the width the device has (A4's for a PDF file)
// with the document's height.
QPageLayout layoutOf(const ReportDocument& document, double deviceWidthMm = 210.0) {
  const QPageSize size = document.paper.kind == PaperKind::A4
                             ? QPageSize(QPageSize::A4)
                             : QPageSize(QSizeF(deviceWidthMm, document.paperHeightMm()),
                                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(size,
                     document.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool hasPrinter() {
  if (!testPrinterFile.get().isEmpty()) return true;
  if (forceNoPrinter.get()) return false;
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

bool writeReportPdf(const ReportDocument& document, const QString& path, QString& error) {
  if (path.isEmpty()) {
    error = fileWriteFailure(path);
    return false;
  }
  return saveWholeFileFrom(
      path,
      [&](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Zenfo 9"));
        writer.setPageLayout(layoutOf(document));
        return paintReportDocument(document, writer);
      },
      error);
}

void prepareCurrentPrinter(QPrinter& printer) {
  if (!testPrinterFile.get().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(testPrinterFile.get());
    return;
  }
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) printer.setPrinterName(info.printerName());
}

bool printReportOn(const ReportDocument& document, QPrinter& printer, QString& error) {
  // A printer that writes a file (the dialog's own, or the tests') writes it as every file the
  // program saves, so that a file said to be printed is whole on the disk.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    if (!writeReportPdf(document, printer.outputFileName(), error)) return false;
    ++printJobs;
    return true;
  }
  printer.setFullPage(true);
  const double printerWidthMm = printer.pageLayout().pageSize().size(QPageSize::Millimeter).width();
  printer.setPageLayout(layoutOf(document, printerWidthMm > 0 ? printerWidthMm : 210.0));
  printer.setDocName(QStringLiteral("Zenfo 9"));
  if (!paintReportDocument(document, printer)) return false;
  ++printJobs;
  return true;
}

QString noPrinterPdfPath(bool* held) {
  const QString folder = DataPath + QStringLiteral("Temp");
  QDir().mkpath(folder);
  const QString stem = folder + QStringLiteral("/Stampa ") +
                       currentDate().toString(QStringLiteral("yyyyMMdd")) +
                       QTime::currentTime().toString(QStringLiteral("-hhmmss"));
  // The name is taken by making the file, empty, in one call that fails where the name is taken:
  // workstations sharing the data folder print into one Temp, and two asking "is it there yet?"
  // in the same second would both write under one name, one's pages over the other's.
  for (int n = 1; n < 1000; ++n) {
    const QString path = n == 1 ? stem + QStringLiteral(".pdf") : stem + QStringLiteral(" (%1).pdf").arg(n);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      if (held) *held = true;
      return path;
    }
    // A folder that takes no file is the writer's to tell, with the system's reason.
    if (errno != EEXIST) {
      if (held) *held = false;
      return path;
    }
  }
  if (held) *held = false;
  return stem + QStringLiteral(".pdf");
}

bool printReportOnCurrentPrinter(const ReportDocument& document) {
  if (!hasPrinter()) {
    bool held = false;
    const QString path = noPrinterPdfPath(&held);
    QString error;
    if (!writeReportPdf(document, path, error)) {
      // The empty file that held the name is this print's own: it goes with the print.
      if (held && QFileInfo(path).size() == 0) QFile::remove(path);
      ShowMessage(QStringLiteral("Nessuna stampante installata: la stampa non è stata salvata.\n") + error, 16,
                  kPrintTitle);
      return false;
    }
    ++printJobs;
    ShowMessage(QStringLiteral("Nessuna stampante installata: la stampa è stata salvata nel file ") +
                    QDir::toNativeSeparators(path) + (error.isEmpty() ? QString() : u'\n' + error),
                error.isEmpty() ? 64 : 48, kPrintTitle);
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  prepareCurrentPrinter(printer);
  return printReportOnChosenPrinter(document, printer);
}

bool printReportOnChosenPrinter(const ReportDocument& document, QPrinter& printer) {
  QString error;
  if (printReportOn(document, printer, error)) {
    if (!error.isEmpty()) ShowMessage(error, 48, kPrintTitle);
    return true;
  }
  ShowMessage(error.isEmpty() ? QStringLiteral("Stampa non riuscita sulla stampante ") + printer.printerName()
                              : QStringLiteral("La stampa non è stata salvata.\n") + error,
              16, kPrintTitle);
  return false;
}

void setPrinterOutputFileForTests(const QString& pdfPath) { testPrinterFile.set(pdfPath); }
void setNoPrinterForTests(bool noPrinter) { forceNoPrinter.set(noPrinter); }
int printJobsForTests() { return printJobs; }

} // namespace zenfo
