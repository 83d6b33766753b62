// ReportPrinter: how every report prints. A report starts a document, hands its lines one at a
// time (deciding its own page breaks, see ReportPager), and ends it; the document then goes to
// the preview window ANTEP when the report's "Anteprima di stampa" box is ticked, otherwise
// straight to the printer. Model-page prints place texts at millimetre positions over page
// pictures; the notes and the diary print rich text with PrintRichText.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/ui/report/print_font.h"
#include "common/report/print_outcome.h"
#include "common/ui/report/report_document.h"
#include "common/report/report_lines.h"

namespace zenfo {

// The page settings a document starts with. fromParameters() takes the print globals (font,
// size, margins, orientation); modelPage() is the set-up of the model-page prints of the
// certifications and the Spesometro.
struct ReportSetup {
  PrintFontSpec font;
  PageOrientation orientation = PageOrientation::Portrait;
  QString topMargin = QStringLiteral("10mm");
  QString leftMargin = QStringLiteral("10mm");
  QString rightMargin = QStringLiteral("10mm");
  QString bottomMargin = QStringLiteral("10mm");

  static ReportSetup fromParameters();
  static ReportSetup modelPage();  // "COURIER NEW" 9 points, portrait, no margins
};

class ReportPrinter final : public ReportLineSink {
 public:
  ReportPrinter();
  ~ReportPrinter();
  ReportPrinter(const ReportPrinter&) = delete;
  ReportPrinter& operator=(const ReportPrinter&) = delete;

  // Shows the hourglass and opens a new, empty document (the previous one is dropped).
  void StartReport(bool preview, const ReportSetup& setup = ReportSetup::fromParameters());

  // One line at the current position in the current font; an empty text gives an empty line.
  // A line that no longer fits above the bottom margin goes on a new page by itself.
  void PrintReportLine(const QString& text) override;

  // Ends the current page and starts the next.
  void newPage() override;

  // Ends the document and restores the pointer, handing the document over to go wherever the
  // caller sends it (a printer chosen in its own dialog, a page view of its own window).
  std::shared_ptr<const ReportDocument> finishDocument();

  // Ends the document and restores the pointer. With preview, shows ANTEP modally and returns
  // when it closes; otherwise the pages go to the printer. Answers where the pages went, for the
  // callers that record a print only once it exists.
  PrintOutcome EndReport();

  void setFont(const QString& name, double pointSize);
  // Lines a rule composed, in order, with their page breaks and bold.
  void printLines(const ReportLines& lines);
  void setBold(bool bold) override;

  // Places a text with its top-left point at x, y (length texts such as "113mm") in the
  // current font, blanks included.
  void PrintTextAt(const QString& x, const QString& y, const QString& text);
  // The same at a position already in millimetres: a page of many texts at positions held as
  // numbers skips writing and reading them back as length texts.
  void printTextAtMm(double xMm, double yMm, const QString& text);
  // Room on the current page for `count` more placed texts, for a caller that knows how many
  // come: the page's list is then sized once.
  void reserveTexts(qsizetype count);

  // Draws a picture at x, y sized by width and height: lengths, or percentages of the
  // picture's natural size at 15 twips to the pixel.
  void drawPicture(const QImage& picture, const QString& x, const QString& y,
                   const QString& width, const QString& height);

  // The paper of the whole document.
  void setPaper(const ReportPaper& paper);

  // A cell of a table of labels on the current page.
  void placeCell(const ReportCell& cell);

  // A model page: the picture at the paper's corner at 77% of its natural size.
  void DrawPageImage(const QImage& picture);

  // Lays a rich text (Qt HTML) out from the current position over as many pages as it needs.
  void printHtml(const QString& html);

  bool preview() const { return preview_; }
  int pageCount() const { return document_->pageCount(); }
  std::shared_ptr<const ReportDocument> document() const { return document_; }

 private:
  ReportPage& page() { return document_->pages.last(); }
  double pageBottomMm() const;
  // The line height of the current font, measured once for each font.
  double lineHeightMm();
  void restorePointer();

  std::shared_ptr<ReportDocument> document_;
  PrintFontSpec font_;
  double cursorYMm_ = 0;
  PrintFontSpec lineHeightFont_;
  double lineHeightMm_ = -1;
  bool preview_ = false;
  bool pointerBusy_ = false;
};

// Prints a rich text straight to the printer with the parameters' margins and orientation,
// never through the preview. Heading lines, when given, come first in bold in the print font
// (the diary's day heading).
void PrintRichText(const QString& html, const QStringList& boldHeading = {});

// A report a rule composed, printed as one document: started with `setup`, its lines, ended
// (the preview when asked, otherwise the printer). Answers where the pages went.
PrintOutcome printReportLines(const ReportLines& lines, bool preview,
                              const ReportSetup& setup = ReportSetup::fromParameters());

// Test seam: the document of the last report that ended (nullptr before any).
std::shared_ptr<const ReportDocument> lastReportDocument();

} // namespace zenfo
