/*
 * Paints each toolbar picture with QPainter on a transparent square of 20 pixels and returns it as
 * an icon. diaryPicture sets up the pen and smoothing that the cases start from; the alignment and
 * search pictures go through two helpers, one per family.
 */
#include "office/ui/diary_pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace zenfo {

namespace {

constexpr int Side = 20;
const QColor ink(40, 40, 60);

void drawLines(QPainter& p, Qt::Alignment alignment) {
  const int widths[] = {14, 9, 14, 9};
  for (int i = 0; i < 4; ++i) {
    const int w = widths[i];
    // Lines of 14 start at 3 under each alignment, so the lines of 9 tell the pictures apart: they
    // start at 3 on the left, at 17 - 9 = 8 on the right and at (20 - 9) / 2 = 5 in the centre.
    const int x = alignment == Qt::AlignLeft ? 3 : alignment == Qt::AlignRight ? 17 - w : (Side - w) / 2;
    p.drawLine(x, 4 + 4 * i, x + w, 4 + 4 * i);
  }
}

void drawArrow(QPainter& p, bool forward) {
  QPolygonF arrow;
  if (forward) {
    arrow << QPointF(6, 4) << QPointF(15, 10) << QPointF(6, 16);
  } else {
    // The forward arrow mirrored about x = 10: 6 becomes 14 and 15 becomes 5.
    arrow << QPointF(14, 4) << QPointF(5, 10) << QPointF(14, 16);
  }
  p.setBrush(ink);
  p.drawPolygon(arrow);
}

} // namespace

QIcon diaryPicture(DiaryPicture picture) {
  QPixmap pixmap(Side, Side);
  // A new pixmap holds undefined pixels until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1.5));
  switch (picture) {
    case DiaryPicture::Font: {
      QFont font = p.font();
      font.setBold(true);
      font.setPixelSize(15);
      p.setFont(font);
      p.setPen(QColor(160, 30, 30));
      p.drawText(QRect(0, 0, Side, Side), Qt::AlignCenter, QStringLiteral("A"));
      break;
    }
    case DiaryPicture::AlignLeft: drawLines(p, Qt::AlignLeft); break;
    case DiaryPicture::Centre: drawLines(p, Qt::AlignHCenter); break;
    case DiaryPicture::AlignRight: drawLines(p, Qt::AlignRight); break;
    case DiaryPicture::Print:
      p.setBrush(Qt::white);
      p.drawRect(6, 2, 8, 6);
      p.setBrush(QColor(180, 180, 190));
      p.drawRect(2, 8, 16, 7);
      p.setBrush(Qt::white);
      p.drawRect(6, 13, 8, 5);
      break;
    case DiaryPicture::Today: {
      p.setBrush(Qt::white);
      p.drawRect(3, 3, 14, 14);
      p.fillRect(QRectF(3.5, 3.5, 13, 3), QColor(160, 30, 30));
      QFont font = p.font();
      font.setPixelSize(8);
      p.setFont(font);
      p.drawText(QRect(3, 7, 14, 10), Qt::AlignCenter, QStringLiteral("31"));
      break;
    }
    case DiaryPicture::SearchBackward: drawArrow(p, false); break;
    case DiaryPicture::SearchForward: drawArrow(p, true); break;
  }
  // The painter must finish before the pixmap is copied into the icon.
  p.end();
  return QIcon(pixmap);
}

} // namespace zenfo
