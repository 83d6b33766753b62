/*
 * Gives report tests fixed print settings and reads back what was printed by running pdftotext on
 * the PDF. The preview helpers click the preview's own buttons while a handler of theirs is
 * swapped in, and put the previous handler back afterwards. Composed text and PDF text are brought
 * to the same form, so that a test can compare them directly.
 */
#include "support/report_test.h"

#include "common/globals.h"
#include "support/expected_text.h"
#include "support/window_driver.h"
#include "common/ui/forms/windows.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_output.h"
#include "common/report/report_settings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace zenfo::test {

ReportPrinterTest::ReportPrinterTest() {
  PrintFontName = QStringLiteral("Courier New");
  PrintFontSize = 10;
  LinesPerPage = 60;
  TopMargin = QStringLiteral("10mm");
  LeftMargin = QStringLiteral("10mm");
  PrintOrientation = 0;
  PreviewZoom = QStringLiteral("80");
  ThemeIndex = 0;
  printerFile = file(QStringLiteral("printer.pdf"));
  setPrinterOutputFileForTests(printerFile);
  setNoPrinterForTests(false);
}

QString pdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  // A pdftotext that fails or takes over 60 seconds gives an empty text, which through pdfPages
  // looks the same as a PDF of blank pages.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar('\f'));
  // simplified() takes line breaks and form feeds for blanks too: each page becomes one line, and
  // the split has to come first to keep the pages apart.
  for (QString& page : pages) page = page.simplified();
  return pages.join(QChar('\f'));
}

QString pdfPages(const QString& path) {
  QString text = pdfText(path);
  while (text.endsWith(QChar('\f'))) text.chop(1);
  return text;
}

// Empty pages at the end are dropped, as pdfPages drops them, and those in between stay: "A
// B\f\fC\f" gives "A B\f\fC".
QString asPdfPages(const QString& documentText) {
  QStringList pages = documentText.split(QChar('\f'));
  for (QString& page : pages) page = page.simplified();
  while (!pages.isEmpty() && pages.back().isEmpty()) pages.removeLast();
  return pages.join(QChar('\f'));
}

void savePreviewAsPdf(Form& preview, const QString& pdf) {
  const PdfFileDialogHandler previous = setPdfFileDialogHandler([pdf] { return pdf; });
  click(preview, QStringLiteral("Commad5"));
  setPdfFileDialogHandler(previous);
  click(preview, QStringLiteral("command3"));
}

QString printSavingPreviewAsPdf(const QString& pdf, const std::function<void()>& print) {
  QString shown;
  // The previous handler is not called while `print` runs, so a modal window other than ANTEP gets
  // no action from here.
  const ModalShownHandler previous = setModalShownHandler([&](Form& window) {
    if (window.name() != QLatin1String("ANTEP")) return;
    shown = lastDocumentText();
    savePreviewAsPdf(window, pdf);
  });
  print();
  setModalShownHandler(previous);
  return shown;
}

double pdfWordRightEdge(const QString& path, const QString& word) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return -1;
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression re(QStringLiteral(
      "<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // Part of a word is enough: "12" finds "312,50" and gives the right edge of that whole word.
    if (m.captured(2).contains(word)) return m.captured(1).toDouble();
  }
  return -1;
}

} // namespace zenfo::test
