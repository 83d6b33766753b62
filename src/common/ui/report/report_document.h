// The page model a report composes: pages of text lines in the print font, texts placed at
// millimetre positions, pictures and rich text. It knows nothing of screens or printers; the
// renderer draws it on the preview, a printer or a PDF file, all from the same numbers.
// Every position is in millimetres from the top-left corner of the paper.
#pragma once

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/ui/report/print_font.h"

class QTextDocument;

namespace zenfo {

// One printed paragraph of a report: its text is kept whole, whatever the width of the page.
struct ReportTextLine {
  QString text;
  PrintFontSpec font;
  double xMm = 0;
  double yMm = 0;  // top of the line
  double widthMm = 0;
};

struct ReportPlacedText {
  QString text;
  PrintFontSpec font;
  double xMm = 0;
  double yMm = 0;  // top-left point of the text
};

struct ReportPicture {
  QImage image;
  QRectF rectMm;
};

// The part of a rich text that falls on one page. The layout units of the text document are
// pixels of the reference resolution (print_font.h).
struct ReportRichTextSlice {
  std::shared_ptr<QTextDocument> document;
  double top = 0;     // in document units
  double bottom = 0;  // in document units
  double xMm = 0;
  double yMm = 0;
  QStringList lines;  // the text of the laid-out lines, for reading back
};

// A cell of a table of equal cells (a sheet of labels): its place in twips from the paper's
// corner, kept as the sheet was measured and turned into millimetres only when drawn; its text,
// lines separated by a carriage return, is aligned in the cell and never runs out of it.
struct ReportCell {
  int row = 0;     // from 1
  int column = 0;  // from 1
  QRectF rectTwips;
  QString text;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  PrintFontSpec font;
  bool framed = false;  // outlined, as the preview shows each label
};

struct ReportPage {
  QList<ReportPicture> pictures;
  QList<ReportRichTextSlice> richText;
  QList<ReportTextLine> lines;
  QList<ReportPlacedText> texts;
  QList<ReportCell> cells;

  bool isEmpty() const;
  QStringList lineTexts() const;      // the report lines, in order
  QStringList richTextLines() const;  // the rich text's lines on this page
  QStringList placedTexts() const;
};

enum class PageOrientation { Portrait = 0, Landscape = 1 };

// The paper of a document. Sheets of labels come in inch sizes and in any height; their width is
// the printer's, which the model takes as A4's until a printer says otherwise.
enum class PaperKind { A4, Inches11, Inches12, CustomHeight };
struct ReportPaper {
  PaperKind kind = PaperKind::A4;
  double customHeightTwips = 0;

  friend bool operator==(const ReportPaper&, const ReportPaper&) = default;
};

struct ReportDocument {
  PageOrientation orientation = PageOrientation::Portrait;
  ReportPaper paper;
  QMarginsF marginsMm{10, 10, 10, 10};  // left, top, right, bottom
  QList<ReportPage> pages;

  int pageCount() const { return pages.size(); }
  QSizeF paperSizeMm() const;  // turned for landscape
  double paperHeightMm() const;  // upright
  QList<QStringList> pageLineTexts() const;

  // Report lines wider than the printable width are drawn condensed across the whole document
  // (so columns stay aligned from page to page) instead of running off the paper; 1 when every
  // line fits.
  double lineScaleX() const;
};

} // namespace zenfo
