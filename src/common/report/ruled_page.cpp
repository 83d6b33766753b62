#include "common/report/ruled_page.h"

namespace zenfo {

namespace {
// Room around a value so its box stays readable around the figures.
constexpr double BoxPaddingMm = 0.6;
} // namespace

QRectF modelTextRect(double xMm, double yMm, int characters) {
  return QRectF(xMm, yMm, characters * ModelFontCharWidthMm, ModelFontLineHeightMm);
}

void RuledPage::addValueBox(double xMm, double yMm, int characters, const QString& caption, int cells) {
  const QRectF text = modelTextRect(xMm, yMm, qMax(characters, 1));
  boxes.append(RuledBox{text.adjusted(-BoxPaddingMm, -BoxPaddingMm, BoxPaddingMm, BoxPaddingMm),
                        caption, cells});
}

QRectF RuledPage::titleBandMm() const {
  return QRectF(0, titleTopMm, RuledPageWidthPx * RuledPageMmPerPixel, RuledTitleHeightMm + RuledSubtitleHeightMm);
}

bool RuledPage::holdsText(double xMm, double yMm, const QString& text) const {
  // Blanks at either end of a value print nothing (an amount right-aligned in its width); the
  // box need not hold them.
  int last = text.size();
  while (last > 0 && text.at(last - 1) == u' ') --last;
  int first = 0;
  while (first < last && text.at(first) == u' ') ++first;
  const QRectF rect = modelTextRect(xMm + first * ModelFontCharWidthMm, yMm, qMax(last - first, 1));
  for (const RuledBox& box : boxes)
    if (box.rectMm.contains(rect)) return true;
  return false;
}

} // namespace zenfo
