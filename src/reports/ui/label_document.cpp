/*
 * Turns a label layout and a list of texts into a report document. The layout supplies the paper,
 * the font and the grid; composeLabelPages spreads the texts over that grid, and each cell it
 * returns is placed by its own rectangle on a ReportPrinter, which hands back the finished pages.
 */
#include "reports/ui/label_document.h"

#include "common/ui/report/report_printer.h"
#include "reports/label_sheet.h"

namespace zenfo {

namespace {

// Only the custom kind carries a height, in twips; the fixed kinds pass 0.
ReportPaper paperOf(const LabelLayout& layout) {
  switch (layout.paper) {
    case LabelPaper::A4: return {PaperKind::A4, 0};
    case LabelPaper::Inches11: return {PaperKind::Inches11, 0};
    case LabelPaper::Inches12: return {PaperKind::Inches12, 0};
    case LabelPaper::Custom: return {PaperKind::CustomHeight, labelPaperHeightTwips(layout)};
  }
  return {};
}

PrintFontSpec fontOf(const LabelFont& font) {
  PrintFontSpec spec{font.name, font.size, font.bold};
  spec.italic = font.italic;
  spec.strikeOut = font.strikethrough;
  spec.underline = font.underline;
  return spec;
}

} // namespace

Qt::Alignment labelCellAlignment(int position) {
  static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
  static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  // Keeps both array indexes within 0 to 2 whatever number the layout holds.
  if (position < 0 || position > 8) position = DefaultLabelAlignment;
  // The rows run top, bottom, middle: position 4 gives row 1, column 1, which is bottom centre,
  // and 8 gives middle right.
  return vertical[position / 3] | horizontal[position % 3];
}

std::shared_ptr<const ReportDocument> composeLabelDocument(const LabelLayout& layout, const QStringList& texts,
                                                           bool framed) {
  ReportSetup setup;
  setup.font = fontOf(layout.font);
  // The cells carry their own places from the paper's corner.
  setup.topMargin = setup.leftMargin = setup.rightMargin = setup.bottomMargin = QStringLiteral("0mm");
  ReportPrinter printer;
  printer.StartReport(false, setup);
  printer.setPaper(paperOf(layout));
  const QList<LabelSheetPage> pages = composeLabelPages(labelGrid(layout), texts);
  for (qsizetype p = 0; p < pages.size(); ++p) {
    // Breaks come between pages, so three pages take two breaks and no blank sheet trails.
    if (p > 0) printer.newPage();
    for (const LabelCell& label : pages[p]) {
      ReportCell cell;
      cell.row = label.row;
      cell.column = label.column;
      cell.rectTwips = label.rectTwips;
      cell.text = label.text;
      cell.alignment = labelCellAlignment(layout.alignment);
      cell.font = setup.font;
      cell.framed = framed;
      printer.placeCell(cell);
    }
  }
  return printer.finishDocument();
}

} // namespace zenfo
