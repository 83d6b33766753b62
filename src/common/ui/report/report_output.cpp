#include "common/ui/report/report_output.h"

#include "platform/print_queue.h"
#include "platform/seam.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

#include <cerrno>
#include <optional>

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

// The document as a PDF, its pages `deviceWidthMm` wide where the paper takes the device's width.
[[nodiscard]] bool renderReportPdf(const ReportDocument& document, QIODevice& file, double deviceWidthMm = 210.0) {
  QPdfWriter writer(&file);
  writer.setResolution(600);
  writer.setCreator(QStringLiteral("Zenfo 9"));
  writer.setPageLayout(layoutOf(document, deviceWidthMm));
  return paintReportDocument(document, writer);
}

// What the operator is told when the print service did not take a print for `printer`.
QString printRefusalWords(PrintRefusal refusal, const QString& printer, const QString& serviceWords,
                          const QSizeF& paperMm) {
  const QString notSent = QStringLiteral("la stampa non è stata inviata alla stampante ") + printer;
  switch (refusal) {
    case PrintRefusal::ServiceDown:
      return QStringLiteral("Il servizio di stampa del sistema non risponde: ") + notSent +
             QStringLiteral(". Controllare che il servizio di stampa sia avviato, oppure salvare la stampa in PDF.");
    case PrintRefusal::ServiceSilent:
      return QStringLiteral("Il servizio di stampa del sistema non ha risposto entro %1 secondi: ")
                 .arg(kPrintServiceWaitSeconds) +
             notSent + QStringLiteral(". Riprovare più tardi, oppure salvare la stampa in PDF.");
    case PrintRefusal::NoSuchPrinter:
      return QStringLiteral("La stampante ") + printer +
             QStringLiteral(" non è più installata: la stampa non è stata inviata. Scegliere un'altra stampante.");
    case PrintRefusal::NotAccepting:
      return QStringLiteral("La stampante ") + printer +
             QStringLiteral(" non accetta stampe in questo momento: la stampa non è stata inviata.");
    case PrintRefusal::PaperNotTaken:
      return QStringLiteral("La stampante %1 non accetta fogli di %2 × %3 mm, il formato di questa stampa: la stampa "
                            "non è stata inviata. Scegliere una stampante che lo accetti, oppure salvare la stampa in "
                            "PDF.")
          .arg(printer, QLocale(QLocale::Italian).toString(paperMm.width(), 'g', 4),
               QLocale(QLocale::Italian).toString(paperMm.height(), 'g', 4));
    case PrintRefusal::Refused:
    case PrintRefusal::None:
      break;
  }
  return QStringLiteral("Il servizio di stampa ha rifiutato la stampa: ") + notSent +
         (serviceWords.isEmpty() ? QString() : QStringLiteral(" (") + serviceWords + u')') + u'.';
}

// What the printer dialog chose beyond the printer and its copies: the print service's own options
// Qt's dialog keeps on the printer (pages per sheet, which pages, priority...), as name and value.
// The paper and its orientation are the document's, never the dialog's.
QList<QPair<QByteArray, QByteArray>> dialogOptionsOf(QPrinter& printer) {
  // Qt's CUPS support keeps them under this property of its print engine, a list of names and values.
  constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
  const QStringList pairs = printer.printEngine() ? printer.printEngine()->property(kCupsOptions).toStringList()
                                                  : QStringList();
  static const QStringList paperOptions = {QStringLiteral("media"), QStringLiteral("PageSize"),
                                           QStringLiteral("PageRegion"), QStringLiteral("landscape"),
                                           QStringLiteral("orientation-requested")};
  QList<QPair<QByteArray, QByteArray>> options;
  for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
    if (!paperOptions.contains(pairs[i], Qt::CaseInsensitive)) options.append({pairs[i].toUtf8(), pairs[i + 1].toUtf8()});
  return options;
}

// How the printer dialog asked for both sides of the sheet (a direct print leaves them to the
// printer's own setting, sending none).
QByteArray sidesOf(const QPrinter& printer, const ReportDocument& document) {
  switch (printer.duplex()) {
    case QPrinter::DuplexNone: return QByteArrayLiteral("one-sided");
    case QPrinter::DuplexLongSide: return QByteArrayLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide: return QByteArrayLiteral("two-sided-short-edge");
    case QPrinter::DuplexAuto:
      return document.orientation == PageOrientation::Landscape ? QByteArrayLiteral("two-sided-short-edge")
                                                                : QByteArrayLiteral("two-sided-long-edge");
  }
  return {};
}

// Hands the document to the print service as a PDF of the paper the printer takes, its pages
// upright or across as the document is laid out: printed once the service has taken every byte.
// False with the words for the operator in `error` when the service is not there, does not
// answer, has no such printer, refuses jobs, has no such paper, or says no.
[[nodiscard]] bool printOnQueue(const ReportDocument& document, const QString& printer, PrintQueue::Job job, QString& error) {
  PrintQueue queue(printer);
  QSizeF paper(210.0, document.paperHeightMm());
  const auto refused = [&] {
    error = printRefusalWords(queue.refusal(), printer, queue.serviceWords(), paper);
    return false;
  };
  if (queue.refusal() != PrintRefusal::None) return refused();
  if (document.paper.kind == PaperKind::A4) {
    paper = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
  } else {
    // Continuous paper and label stock run as wide as the printer's own paper.
    const std::optional<double> width = queue.defaultPaperWidthMm();
    if (queue.refusal() != PrintRefusal::None) return refused();
    paper.setWidth(width.value_or(210.0));
  }
  const std::optional<QByteArray> paperName = queue.paperNamed(paper.width(), paper.height());
  if (!paperName) return refused();
  QBuffer pdf(&job.pdf);
  if (!pdf.open(QIODevice::WriteOnly) || !renderReportPdf(document, pdf, paper.width())) {
    error = QStringLiteral("Stampa non riuscita sulla stampante ") + printer +
            QStringLiteral(": le pagine non hanno potuto essere preparate.");
    return false;
  }
  pdf.close();
  job.paper = *paperName;
  job.title = QStringLiteral("Zenfo 9");
  if (!queue.submit(job)) return refused();
  ++printJobs;
  return true;
}

// Why a direct print finds no printer to go to: none set up, or a service that does not answer;
// nothing when there is one, named in `printer`.
[[nodiscard]] std::optional<QString> noPrinterBecause(QString& printer) {
  if (forceNoPrinter.get()) return QStringLiteral("Nessuna stampante installata");
  const PrintQueues queues = printQueues();
  switch (queues.refusal) {
    case PrintRefusal::None: break;
    case PrintRefusal::ServiceSilent:
      return QStringLiteral("Il servizio di stampa del sistema non ha risposto entro %1 secondi")
          .arg(kPrintServiceWaitSeconds);
    default: return QStringLiteral("Il servizio di stampa del sistema non risponde");
  }
  if (queues.names.isEmpty()) return QStringLiteral("Nessuna stampante installata");
  printer = queues.defaultName.isEmpty() ? queues.names.constFirst() : queues.defaultName;
  return std::nullopt;
}

} // namespace

bool writeReportPdf(const ReportDocument& document, const QString& path, QString& error) {
  if (path.isEmpty()) {
    error = fileWriteFailure(path);
    return false;
  }
  return saveWholeFileFrom(
      path, [&](QIODevice& file) { return renderReportPdf(document, file); }, error);
}

void prepareCurrentPrinter(QPrinter& printer) {
  if (!testPrinterFile.get().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(testPrinterFile.get());
    return;
  }
  QString current;
  if (!noPrinterBecause(current)) printer.setPrinterName(current);
}

bool printReportOn(const ReportDocument& document, QPrinter& printer, QString& error) {
  // A printer that writes a file (the dialog's own, or the tests') writes it as every file the
  // program saves, so that a file said to be printed is whole on the disk.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    if (!writeReportPdf(document, printer.outputFileName(), error)) {
      error = QStringLiteral("La stampa non è stata salvata.\n") + error;
      return false;
    }
    ++printJobs;
    return true;
  }
  PrintQueue::Job job;
  job.copies = printer.copyCount();
  job.collate = printer.collateCopies();
  job.sides = sidesOf(printer, document);
  job.options = dialogOptionsOf(printer);
  // A printer left unnamed is the system's default, as for a direct print.
  QString name = printer.printerName();
  if (name.isEmpty()) {
    if (const std::optional<QString> none = noPrinterBecause(name)) {
      error = *none + QStringLiteral(": la stampa non è stata inviata.");
      return false;
    }
  }
  return printOnQueue(document, name, std::move(job), error);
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
  if (!testPrinterFile.get().isEmpty()) {
    QPrinter file(QPrinter::HighResolution);
    prepareCurrentPrinter(file);
    return printReportOnChosenPrinter(document, file);
  }
  QString printer;
  if (const std::optional<QString> none = noPrinterBecause(printer)) {
    bool held = false;
    const QString path = noPrinterPdfPath(&held);
    QString error;
    if (!writeReportPdf(document, path, error)) {
      // The empty file that held the name is this print's own: it goes with the print.
      if (held && QFileInfo(path).size() == 0) QFile::remove(path);
      ShowMessage(*none + QStringLiteral(": la stampa non è stata salvata.\n") + error, 16, kPrintTitle);
      return false;
    }
    ++printJobs;
    ShowMessage(*none + QStringLiteral(": la stampa è stata salvata nel file ") + QDir::toNativeSeparators(path) +
                    (error.isEmpty() ? QString() : u'\n' + error),
                error.isEmpty() ? 64 : 48, kPrintTitle);
    return true;
  }
  // The printer's own settings for both sides and the rest: nobody chose otherwise.
  QString error;
  if (printOnQueue(document, printer, {}, error)) return true;
  ShowMessage(error, 16, kPrintTitle);
  return false;
}

bool printReportOnChosenPrinter(const ReportDocument& document, QPrinter& printer) {
  QString error;
  if (printReportOn(document, printer, error)) {
    if (!error.isEmpty()) ShowMessage(error, 48, kPrintTitle);
    return true;
  }
  ShowMessage(error.isEmpty() ? QStringLiteral("Stampa non riuscita sulla stampante ") + printer.printerName() : error,
              16, kPrintTitle);
  return false;
}

void setPrinterOutputFileForTests(const QString& pdfPath) { testPrinterFile.set(pdfPath); }
void setNoPrinterForTests(bool noPrinter) { forceNoPrinter.set(noPrinter); }
int printJobsForTests() { return printJobs; }

} // namespace zenfo
