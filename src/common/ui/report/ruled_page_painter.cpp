/*
 * Turns a page description in millimetres into a bitmap and keeps one finished bitmap per id for
 * the life of the process. Painting goes from back to front: titles, section frames, then value
 * boxes with their cell ticks and captions. Positions pass through one millimetre-to-pixel
 * conversion, which caption fitting shares, so measured and painted widths agree. Lookups go
 * through a locked table that paints only on a miss.
 */
#include "common/ui/report/ruled_page_painter.h"

#include "common/large_pages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

namespace zenfo {

namespace {

// The picture is drawn from the paper's corner, one twip in; millimetres of the print frame to
// pixels of the picture.
constexpr double PictureOriginMm = 25.4 / 1440.0;

QPointF toPixels(QPointF mm) {
  return (mm - QPointF(PictureOriginMm, PictureOriginMm)) / RuledPageMmPerPixel;
}

QRectF toPixels(const QRectF& mm) { return QRectF(toPixels(mm.topLeft()), toPixels(mm.bottomRight())); }

QFont pixelFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The sizes a value box's caption is drawn at, largest first.
constexpr int CaptionPixels = 8;
constexpr int SmallestCaptionPixels = 5;

} // namespace

// Tries 8 px down to 5 px and returns the first size whose measured width fits: if 8 and 7
// overflow and 6 fits, the answer is 6.
int captionPixelSize(const RuledPage& page, const RuledBox& box) {
  const double room = toPixels(page.captionRectMm(box)).width();
  for (int pixels = CaptionPixels; pixels >= SmallestCaptionPixels; --pixels)
    if (QFontMetricsF(pixelFont(pixels)).horizontalAdvance(box.caption) <= room) return pixels;
  return 0;
}

QImage paintRuledPage(const RuledPage& page) {
  QImage image(RuledPageWidthPx, RuledPageHeightPx, QImage::Format_RGB32);
  adviseLargePages(image.constBits(), std::size_t(image.sizeInBytes()));
  // 120 dots per inch, stored per metre: 120 / 0.0254 rounds to 4724.
  image.setDotsPerMeterX(qRound(120 / 0.0254));
  image.setDotsPerMeterY(qRound(120 / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);

  const QRectF band = toPixels(page.titleBandMm());
  // A length, not a position, so it is only scaled; the picture's origin is not subtracted.
  const double titleHeight = RuledTitleHeightMm / RuledPageMmPerPixel;
  painter.setPen(Qt::black);
  painter.setFont(pixelFont(22, true));
  painter.drawText(QRectF(0, band.top(), RuledPageWidthPx, titleHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                   page.title);
  painter.setFont(pixelFont(16));
  painter.drawText(QRectF(0, band.top() + titleHeight, RuledPageWidthPx, band.height() - titleHeight),
                   Qt::AlignHCenter | Qt::AlignVCenter, page.subtitle);

  // Sections: a frame with its name in the top-left corner, above the frame's line.
  const QColor frameColour(60, 60, 60);
  for (const RuledBox& frame : page.frames) {
    const QRectF rect = toPixels(frame.rectMm);
    painter.setPen(QPen(frameColour, 2));
    painter.drawRect(rect);
    painter.setFont(pixelFont(11, true));
    painter.drawText(QRectF(rect.left() + 3, rect.top() + 1, rect.width() - 6, 13),
                     Qt::AlignLeft | Qt::AlignTop, frame.caption);
  }

  // Value boxes: a light ground, a thin border, their caption in small letters just above.
  const QColor ground(236, 243, 250);
  const QColor border(70, 100, 150);
  for (const RuledBox& box : page.boxes) {
    const QRectF rect = toPixels(box.rectMm);
    // The ground goes first, as filling after the border would cover part of the line.
    painter.fillRect(rect, ground);
    painter.setPen(QPen(border, 1));
    painter.drawRect(rect);
    // A tick covers the lower third of the box: in one 30 px high it runs from 20 px below the top
    // to the bottom.
    auto tick = [&](double x) {
      painter.drawLine(QPointF(x, rect.bottom() - rect.height() / 3), QPointF(x, rect.bottom()));
    };
    // Explicit edges win over the cell count. They are page positions, not offsets from the box,
    // hence the full conversion; its y is unused.
    if (!box.cellEdgesMm.isEmpty()) {
      for (double edge : box.cellEdgesMm) tick(toPixels(QPointF(edge, 0)).x());
    } else if (box.cells > 1) {
      // Only inner divisions are drawn: 4 cells in an 80 px box give ticks at 20, 40 and 60.
      const double step = rect.width() / box.cells;
      for (int i = 1; i < box.cells; ++i) tick(rect.left() + i * step);
    }
    painter.setPen(frameColour);
    if (box.captionWidthMm > 0) {
      // A fitted caption keeps to its width: a long one is drawn smaller rather than cut.
      const int pixels = captionPixelSize(page, box);
      painter.setFont(pixelFont(pixels > 0 ? pixels : SmallestCaptionPixels));
      painter.drawText(toPixels(page.captionRectMm(box)), Qt::AlignLeft | Qt::AlignBottom, box.caption);
    } else {
      painter.setFont(pixelFont(CaptionPixels));
      // At least 160 px wide, so the caption of a narrow box may run on past its right edge.
      painter.drawText(QRectF(rect.left(), rect.top() - 10, qMax(rect.width(), 160.0), 10),
                       Qt::AlignLeft | Qt::AlignBottom, box.caption);
    }
  }
  painter.end();
  return image;
}

QImage ruledPagePicture(const QString& id, const std::function<RuledPage()>& describe) {
  static QMutex mutex;
  static QHash<QString, QImage> drawn;
  // Held while describing and painting, so simultaneous requests for an id paint it once. The
  // mutex is not recursive: `describe` must not ask for a picture itself. A later description
  // under a known id is ignored.
  QMutexLocker lock(&mutex);
  auto it = drawn.find(id);
  if (it == drawn.end()) it = drawn.insert(id, paintRuledPage(describe()));
  return it.value();
}

QImage ruledPagePicture(const RuledPage& page) {
  return ruledPagePicture(page.id, [&] { return page; });
}

} // namespace zenfo
