#include "common/report/ruled_page.h"

namespace zenfo {

QRectF modelTextRect(double xMm, double yMm, int characters) {
  return QRectF(xMm, yMm, characters * ModelFontCharWidthMm, ModelFontLineHeightMm);
}

namespace {

RuledBox valueBox(double xMm, double yMm, int characters, const QString& caption, int cells) {
  RuledBox box;
  box.rectMm = modelTextRect(xMm, yMm, qMax(characters, 1)).adjusted(-ValueBoxPaddingMm, -ValueBoxPaddingMm, ValueBoxPaddingMm, ValueBoxPaddingMm);
  box.caption = caption;
  box.cells = cells;
  return box;
}

} // namespace

void RuledPage::addValueBox(double xMm, double yMm, int characters, const QString& caption, int cells) {
  boxes.append(valueBox(xMm, yMm, characters, caption, cells));
}

void RuledPage::addCombBox(double xMm, double yMm, const QString& spread, const QString& caption) {
  boxes.append(combBox(xMm, yMm, spread, caption));
}

RuledBox combBox(double xMm, double yMm, const QString& spread, const QString& caption) {
  qsizetype used = spread.size();  // the blanks after the last box print nothing
  while (used > 0 && spread.at(used - 1) == u' ') --used;
  RuledBox box = valueBox(xMm, yMm, int(used), caption, 0);
  QList<std::pair<qsizetype, qsizetype>> runs;  // first character and one past the last
  for (qsizetype i = 0; i < spread.size(); ++i) {
    if (spread.at(i) == u' ' || (i > 0 && spread.at(i - 1) != u' ')) continue;
    qsizetype end = i;
    while (end < spread.size() && spread.at(end) != u' ') ++end;
    runs.append({i, end});
  }
  box.cells = int(runs.size());
  if (runs.size() < 2) return box;
  // A code's characters stand one to a box of the paper, whose boxes are evenly spaced while the
  // font's blanks only come near that pitch: the comb takes the pitch of its first and last
  // characters and starts where every character falls inside its own cell.
  const double pitch = double(runs.last().first - runs.first().first) / double(runs.size() - 1);
  double lead = -1e9, leadLimit = 1e9;  // in characters, how far the first cell starts before x
  bool single = true;
  for (qsizetype k = 0; k < runs.size(); ++k) {
    single = single && runs[k].second - runs[k].first == 1;
    lead = qMax(lead, double(k) * pitch - double(runs[k].first));
    leadLimit = qMin(leadLimit, double(k + 1) * pitch - double(runs[k].second));
  }
  if (single && lead <= leadLimit) {
    const double left = xMm - (lead + leadLimit) / 2 * ModelFontCharWidthMm;
    const double cell = pitch * ModelFontCharWidthMm;
    box.rectMm.setLeft(left);
    box.rectMm.setRight(left + cell * double(runs.size()));
    for (qsizetype k = 1; k < runs.size(); ++k) box.cellEdgesMm.append(left + cell * double(k));
    return box;
  }
  // Runs of several characters (a date's day, month and year): parted halfway between runs.
  for (qsizetype k = 1; k < runs.size(); ++k)
    box.cellEdgesMm.append(xMm + double(runs[k - 1].second + runs[k].first) / 2 * ModelFontCharWidthMm);
  return box;
}

std::pair<double, double> RuledBox::cellSpanMm(int cell) const {
  if (!cellEdgesMm.isEmpty())
    return {cell == 0 ? rectMm.left() : cellEdgesMm.value(cell - 1, rectMm.right()),
            cellEdgesMm.value(cell, rectMm.right())};
  const double step = rectMm.width() / qMax(cells, 1);
  return {rectMm.left() + step * cell, rectMm.left() + step * (cell + 1)};
}

void RuledPage::fitCaptions(double rightMm) {
  for (RuledBox& box : boxes) {
    if (box.caption.isEmpty()) continue;
    // The band the caption would take as far as the right edge: only what stands in it limits it.
    const QRectF band(box.rectMm.left(), box.rectMm.top() - ValueCaptionHeightMm, rightMm - box.rectMm.left(),
                      ValueCaptionHeightMm);
    double room = rightMm - box.rectMm.left();
    for (const RuledBox& other : boxes) {
      if (&other == &box || other.rectMm.left() <= box.rectMm.left()) continue;
      // The other's caption and box down to its value's baseline: on a model whose lines are close
      // the free top of a caption's band may lie over the foot of the value on the line above.
      const QRectF reach(other.rectMm.left(), other.rectMm.top() - ValueCaptionHeightMm, other.rectMm.width(),
                         ValueCaptionHeightMm + other.rectMm.height() - ValueBoxPaddingMm - ValueLineFootMm -
                             ValueCaptionFreeTopMm);
      if (reach.intersects(band)) room = qMin(room, other.rectMm.left() - box.rectMm.left() - 0.4);
    }
    const double wanted = qMax(box.rectMm.width(), box.caption.size() * CaptionCharWidthMm);
    box.captionWidthMm = qMax(1.0, qMin(wanted, room));
  }
}

QRectF RuledPage::captionRectMm(const RuledBox& box) const {
  const double width = box.captionWidthMm > 0 ? box.captionWidthMm : qMax(box.rectMm.width(), 160 * RuledPageMmPerPixel);
  return QRectF(box.rectMm.left(), box.rectMm.top() - ValueCaptionHeightMm, width, ValueCaptionHeightMm);
}

QRectF RuledPage::frameCaptionRectMm(const RuledBox& frame) {
  const double width = qMin(frame.rectMm.width() - 6 * RuledPageMmPerPixel, frame.caption.size() * FrameCaptionCharWidthMm);
  return QRectF(frame.rectMm.left() + 3 * RuledPageMmPerPixel, frame.rectMm.top() + RuledPageMmPerPixel, width,
                FrameCaptionHeightMm - RuledPageMmPerPixel);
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
