/*
 * Answers questions about a composed document: what text its pages hold, how large its paper is
 * and how far its lines must be narrowed to fit. Everything is computed on each call from the
 * stored pages, paper and margins, and nothing is changed.
 */
#include "common/ui/report/report_document.h"

#include <algorithm>

#include "common/report/measure.h"

namespace zenfo {

bool ReportPage::isEmpty() const {
  return pictures.isEmpty() && richText.isEmpty() && lines.isEmpty() && texts.isEmpty() && cells.isEmpty();
}

QStringList ReportPage::lineTexts() const {
  QStringList out;
  for (const auto& line : lines) out << line.text;
  return out;
}

// Joins the lines of all the slices into one flat list, so the borders between slices are lost.
QStringList ReportPage::richTextLines() const {
  QStringList out;
  for (const auto& slice : richText) out << slice.lines;
  return out;
}

QStringList ReportPage::placedTexts() const {
  QStringList out;
  for (const auto& text : texts) out << text.text;
  return out;
}

double ReportDocument::paperHeightMm() const {
  switch (paper.kind) {
    case PaperKind::A4: return 297.0;
    case PaperKind::Inches11: return 11 * kMmPerInch;
    case PaperKind::Inches12: return 12 * kMmPerInch;
    case PaperKind::CustomHeight: return paper.customHeightTwips * kMmPerTwip;
  }
  // Reached only by a kind outside the cases above, which is treated as A4.
  return 297.0;
}

QSizeF ReportDocument::paperSizeMm() const {
  // The width is 210 mm for every paper kind. Landscape swaps the sides, so A4 becomes 297 by 210.
  const QSizeF size(210.0, paperHeightMm());
  return orientation == PageOrientation::Landscape ? size.transposed() : size;
}

QList<QStringList> ReportDocument::pageLineTexts() const {
  QList<QStringList> out;
  for (const auto& page : pages) out << page.lineTexts();
  return out;
}

// One factor serves the whole document, taken from its widest line, so columns keep the same place
// on every page. With 190 mm between the margins and a widest line reaching 200 mm, it is 0.95.
// Lines that fit are never stretched, and margins that leave no room give 1.
double ReportDocument::lineScaleX() const {
  const double available = paperSizeMm().width() - marginsMm.left() - marginsMm.right();
  double widest = 0;
  for (const auto& page : pages)
    for (const auto& line : page.lines)
      widest = std::max(widest, line.xMm - marginsMm.left() + line.widthMm);
  if (available <= 0 || widest <= available) return 1.0;
  return available / widest;
}

} // namespace zenfo
