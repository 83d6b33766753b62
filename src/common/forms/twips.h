// Window measures. Every window and control is described in twips (1/1440 inch), 15 to a
// pixel at 96 dots per inch; this is the one place that converts.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zenfo {

inline constexpr int TwipsPerPixel = 15;

// A fixed single border adds this much to a window's outer width over its client width
// (4 pixels a side), so widths given for the whole window convert with it.
inline constexpr int FixedBorderTwips = 120;

constexpr int twipsToPixels(int twips) {
  return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                    : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

inline QRect twipsToPixels(int left, int top, int width, int height) {
  return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
inline QSize twipsToPixels(QSize twips) {
  return QSize(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
}

} // namespace zenfo
