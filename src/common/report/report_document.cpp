/*
 * Answers questions about a finished document from its pages: their texts kind by kind, the paper
 * size and the scale its lines need to fit.
 */
#include "common/report/report_document.h"

#include <algorithm>

namespace zenfo {

// A page holding just one blank line is not empty, since the line itself counts; EndReport relies
// on this when it drops trailing sheets.
bool ReportPage::isEmpty() const {
  return pictures.isEmpty() && richText.isEmpty() && lines.isEmpty() && texts.isEmpty();
}

QStringList ReportPage::lineTexts() const {
  QStringList out;
  for (const auto& line : lines) out << line.text;
  return out;
}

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

QSizeF ReportDocument::paperSizeMm() const {
  const QSizeF a4(210.0, 297.0);
  return orientation == PageOrientation::Landscape ? a4.transposed() : a4;
}

QList<QStringList> ReportDocument::pageLineTexts() const {
  QList<QStringList> out;
  for (const auto& page : pages) out << page.lineTexts();
  return out;
}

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
