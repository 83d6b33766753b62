// The fixture of the report tests: the GUI test's set-up (scripted messages, modal windows
// driven by the test, a temporary data directory) plus the print globals at known values and
// the printer turned into a PDF file in the data directory. A test that previews expects the
// window ANTEP as it expects any modal window:
//
//   modals.expect("ANTEP", [](Form& preview) { click(preview, "command3"); });
//
// and one that does not preview expects nothing, so a preview shown anyway fails it.
#pragma once

#include "support/gui_test.h"

#include <QString>

#include <functional>

namespace zenfo::test {

class ReportPrinterTest : public GuiTest {
 protected:
  ReportPrinterTest();

  // A file's full name in the test's data directory.
  QString file(const QString& name) const { return folders.dataFile(name); }

  QString printerFile;  // what "the printer" prints into
};

// The text of a PDF file by pdftotext, pages separated by form feeds. pdftotext places words by
// their position and may widen runs of blanks, so each page comes with its blanks collapsed
// (the page model keeps them exactly; its own tests check that).
QString pdfText(const QString& path);

// A PDF's text as pdfText reads it, without the form feed pdftotext ends every page with.
QString pdfPages(const QString& path);
// A composed document's text (documentText's form) as pdfPages reads it back from its PDF: each
// page with its blanks collapsed.
QString asPdfPages(const QString& documentText);

// In the preview `preview`: "&Crea PDF" answered with `pdf`, then "&Annulla".
void savePreviewAsPdf(Form& preview, const QString& pdf);
// Runs `print`; each preview it shows saves its document into `pdf` as above. The text of the
// last document the preview showed, empty when none was shown.
QString printSavingPreviewAsPdf(const QString& pdf, const std::function<void()>& print);

// The right edge, in points from the paper's left edge, of the first word of a PDF that
// contains `word`; -1 when there is none.
double pdfWordRightEdge(const QString& path, const QString& word);

} // namespace zenfo::test
