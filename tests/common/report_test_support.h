// Shared set-up of the report tests: an application object, a data directory of its own, the
// print globals at known values, the printer turned into a PDF file, messages recorded, and
// the text of a PDF file read back with pdftotext.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/globals.h"
#include "common/message.h"
#include "common/report/ANTEP.h"
#include "common/report/print_dialogs.h"
#include "common/report/report_output.h"
#include "common/report/report_settings.h"

namespace zenfo::reporttest {

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "tests_common";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

// pdftotext places words by their position and may widen runs of blanks: tests compare texts
// with blanks collapsed (the page model keeps them exactly; its own tests check that).
inline QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar('\f'));
  for (QString& page : pages) page = page.simplified();
  return pages.join(QChar('\f'));
}

// The right edge, in points from the paper's left edge, of the first word of a PDF that
// contains `word`; -1 when there is none.
inline double PdfWordRightEdge(const QString& path, const QString& word) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return -1;
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression re(
      QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(2).contains(word)) return m.captured(1).toDouble();
  }
  return -1;
}

struct ShownMessage {
  QString prompt;
  int style;
  QString title;
};

class ReportPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ASSERT_TRUE(dir.isValid());
    DataPath = dir.path() + QLatin1Char('/');
    PrintFontName = QStringLiteral("Courier New");
    PrintFontSize = 10;
    LinesPerPage = 60;
    TopMargin = QStringLiteral("10mm");
    LeftMargin = QStringLiteral("10mm");
    PrintOrientation = 0;
    PreviewZoom = QStringLiteral("80");
    ThemeIndex = 0;
    printerFile = dir.filePath(QStringLiteral("printer.pdf"));
    SetPrinterOutputFileForTests(printerFile);
    SetNoPrinterForTests(false);
    SetMessageHandler([this](const QString& prompt, int style, const QString& title) {
      messages.push_back({prompt, style, title});
      return int(AnswerOk);
    });
    SetAntepShownHandler([this](ANTEP& window) {
      ++previewsShown;
      if (previewBody) previewBody(window);
      // Whatever the test did, the modal loop must end.
      if (window.isVisible()) window.done(QDialog::Rejected);
    });
  }

  void TearDown() override {
    SetAntepShownHandler({});
    SetMessageHandler({});
    SetPrinterDialogHandler({});
    SetPdfFileDialogHandler({});
    SetPrinterOutputFileForTests({});
    SetNoPrinterForTests(false);
  }

  QTemporaryDir dir;
  QString printerFile;
  std::vector<ShownMessage> messages;
  int previewsShown = 0;
  std::function<void(ANTEP&)> previewBody;
};

} // namespace zenfo::reporttest
