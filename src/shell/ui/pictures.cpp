/*
 * Paints the shell's small pictures with QPainter at run time. Button and about box pictures start
 * from the transparent square of blank(), and a switch picks the code that draws on it in fixed
 * coordinates of that square. The drawing helpers set their own pen and brush, so they do not
 * depend on what was drawn before. Later shapes cover earlier ones, which makes the drawing order
 * part of the picture. The about box pictures are scaled to the requested size at the end, while
 * the toolbar strip is a gradient on a pixmap of its own.
 */
#include "shell/ui/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zenfo {

namespace {

constexpr int Side = 28;

// A new QPixmap holds undefined pixels, so it is cleared before painting; what no shape covers
// stays see-through.
QPixmap blank(QSize size = QSize(Side, Side)) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

const QColor ink(40, 40, 60);
const QColor paper(255, 255, 250);
const QColor windowBlue(70, 110, 180);

void drawWindow(QPainter& p, const QRectF& r) {
  p.setPen(QPen(ink, 1));
  p.setBrush(paper);
  p.drawRect(r);
  // The title strip starts half a pixel inside the rectangle, so it does not paint over the
  // outline at the left and top.
  p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 4), windowBlue);
}

// The leaf shares the frame's left edge at x = 6 as its hinge, and its free edge at x = 15 sits 3
// lower at the top and 2 lower at the bottom, which makes it look ajar.
void drawDoor(QPainter& p) {
  p.setPen(QPen(ink, 1));
  p.setBrush(QColor(120, 80, 40));
  p.drawRect(6, 3, 16, 23);  // the frame
  QPainterPath leaf;          // the door, swung open
  leaf.moveTo(6, 3);
  leaf.lineTo(15, 6);
  leaf.lineTo(15, 28);
  leaf.lineTo(6, 26);
  leaf.closeSubpath();
  p.setBrush(QColor(190, 140, 80));
  p.drawPath(leaf);
  p.setBrush(ink);
  p.drawEllipse(QPointF(13, 16), 1, 1);
}

void drawCascade(QPainter& p) {
  // Steps of 5 put the corners at 2, 7 and 12, each window over the one before; the last ends at
  // 12 + 15 = 27, just inside the square.
  for (int i = 0; i < 3; ++i) drawWindow(p, QRectF(2 + 5 * i, 2 + 5 * i, 15, 12));
}

void drawCalculator(QPainter& p) {
  p.setPen(QPen(ink, 1));
  p.setBrush(QColor(200, 200, 210));
  p.drawRoundedRect(QRectF(5, 2, 18, 24), 2, 2);
  p.setBrush(QColor(190, 230, 190));
  p.drawRect(QRectF(8, 5, 12, 5));
  p.setBrush(paper);
  // Keys start at 8, 12.5 and 17 across and at 12, 16.5 and 21 down; the lowest end at 24, above
  // the case's bottom edge at 26.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) p.drawRect(QRectF(8 + 4.5 * col, 12 + 4.5 * row, 3, 3));
}

void drawTableWindow(QPainter& p) {
  drawWindow(p, QRectF(2, 3, 24, 22));
  p.setPen(QPen(QColor(150, 150, 170), 1));
  for (int y = 12; y < 25; y += 4) p.drawLine(3, y, 25, y);
  // The column lines start at 8 because the title strip ends at 3.5 + 4 = 7.5.
  p.drawLine(10, 8, 10, 24);
  p.drawLine(18, 8, 18, 24);
}

void drawCalendar(QPainter& p) {
  p.setPen(QPen(ink, 1));
  p.setBrush(paper);
  p.drawRect(QRectF(3, 5, 22, 20));
  p.fillRect(QRectF(3.5, 5.5, 21.5, 5), QColor(200, 50, 50));
  p.setBrush(ink);
  p.drawRect(QRectF(8, 2, 2, 5));
  p.drawRect(QRectF(18, 2, 2, 5));
  // The last day mark ends at 21 + 2 = 23 both across and down, clear of the page's edges at 25.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) p.drawRect(QRectF(6 + 5 * col, 13 + 4 * row, 2, 2));
}

void drawNotebook(QPainter& p) {
  p.setPen(QPen(ink, 1));
  p.setBrush(QColor(250, 230, 120));
  p.drawRect(QRectF(7, 2, 18, 24));
  p.setPen(QPen(QColor(160, 140, 70), 1));
  for (int y = 7; y < 25; y += 4) p.drawLine(11, y, 23, y);
  p.setPen(QPen(ink, 1.5));
  p.setBrush(Qt::NoBrush);
  // The rings reach from x = 4 to 9 and so straddle the cover's left edge at 7; without a brush
  // the cover shows through them.
  for (int y = 5; y < 26; y += 5) p.drawEllipse(QRectF(4, y, 5, 3));
}

void drawTools(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Each tool is drawn between save and restore, so the wrench turns from the upright square and
  // not from the hammer's rotation.
  p.save();  // the hammer
  p.translate(14, 14);
  p.rotate(45);
  p.setBrush(QColor(150, 100, 50));
  p.drawRect(QRectF(-1.5, -4, 3, 16));
  p.setBrush(QColor(90, 90, 100));
  p.drawRect(QRectF(-6, -9, 12, 5));
  p.restore();
  p.save();  // the wrench
  p.translate(14, 14);
  p.rotate(-45);
  p.setBrush(QColor(160, 160, 175));
  p.drawRect(QRectF(-1.5, -6, 3, 17));
  p.drawEllipse(QRectF(-4.5, -12, 9, 8));
  p.setBrush(Qt::transparent);
  // Clear mode erases to transparency instead of painting, which cuts the opening out of the
  // wrench's head; the restore below also brings back normal painting.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.drawRect(QRectF(-1.5, -13, 3, 5));
  p.restore();
}

void drawTree(QPainter& p) {
  p.setPen(QPen(ink, 1));
  p.drawLine(6, 8, 6, 23);
  p.drawLine(6, 15, 13, 15);
  p.drawLine(6, 23, 13, 23);
  p.setBrush(QColor(250, 210, 90));
  p.drawRect(QRectF(2, 2, 8, 6));
  p.setBrush(QColor(130, 170, 230));
  p.drawRect(QRectF(13, 12, 8, 6));
  p.drawRect(QRectF(13, 20, 8, 6));
}

void drawDiskettes(QPainter& p) {
  // Drawn back to front, from the corner (8, 10) to (2, 2), so the top left diskette lies
  // uncovered on the pile.
  for (int i = 2; i >= 0; --i) {
    const QRectF r(2 + 3 * i, 2 + 4 * i, 18, 18);
    p.setPen(QPen(ink, 1));
    p.setBrush(QColor(50, 70, 140));
    p.drawRect(r);
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(r.left() + 4, r.top(), 10, 6));
    p.setBrush(paper);
    p.drawRect(QRectF(r.left() + 3, r.top() + 10, 12, 8));
  }
}

// The corner cut from (18, 1) to (24, 7) gets two short lines that form the fold, and the letters
// are centred in a box that starts below it, at y = 9.
void drawLetteredPage(QPainter& p, const QString& letters) {
  p.setPen(QPen(ink, 1));
  p.setBrush(paper);
  QPainterPath page;
  page.moveTo(4, 1);
  page.lineTo(18, 1);
  page.lineTo(24, 7);
  page.lineTo(24, 27);
  page.lineTo(4, 27);
  page.closeSubpath();
  p.drawPath(page);
  p.drawLine(18, 1, 18, 7);
  p.drawLine(18, 7, 24, 7);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(180, 30, 30));
  p.drawText(QRectF(4, 9, 20, 16), Qt::AlignCenter, letters);
}

} // namespace

QPixmap toolbarBackground() {
  QPixmap strip(2000, 37);
  QPainter p(&strip);
  // The gradient's two ends share the same x, so the shade changes only downwards; the fill covers
  // the whole strip, which therefore needs no clearing first.
  QLinearGradient shade(0, 0, 0, 37);
  shade.setColorAt(0, QColor(221, 236, 254));
  shade.setColorAt(1, QColor(59, 97, 156));
  p.fillRect(strip.rect(), shade);
  return strip;
}

// The cases are the index values of the toolbar's buttons, not positions in its list. An index
// without a case gives a fully transparent picture, not a null one.
QPixmap toolbarPicture(int index) {
  QPixmap pixmap = blank();
  QPainter p(&pixmap);
  switch (index) {
    case 0: drawDoor(p); break;
    case 1: drawCascade(p); break;
    case 2: drawCalculator(p); break;
    case 3: drawTableWindow(p); break;
    case 5: drawCalendar(p); break;
    case 6: drawNotebook(p); break;
    case 7: drawTools(p); break;
    case 8: drawTree(p); break;
    case 21: drawDiskettes(p); break;
    case 13: drawLetteredPage(p, QStringLiteral("FV")); break;
    case 14: drawLetteredPage(p, QStringLiteral("FA")); break;
    case 15: drawLetteredPage(p, QStringLiteral("CC")); break;
    case 16: drawLetteredPage(p, QStringLiteral("CF")); break;
    case 19: drawLetteredPage(p, QStringLiteral("CO")); break;
    case 20: drawLetteredPage(p, QStringLiteral("XX")); break;
    default: break;
  }
  return pixmap;
}

QPixmap aboutBoxPicture(AboutPicture picture, QSize size) {
  QPixmap pixmap = blank();
  {
    // The inner block ends the painter before the pixmap is read for scaling.
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
      case AboutPicture::Help: {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(60, 120, 200));
        p.drawEllipse(QRectF(2, 2, 24, 24));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(18);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
        break;
      }
      case AboutPicture::Support: {
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        // Angles count in sixteenths of a degree, counter-clockwise from three o'clock, so 0 with
        // a span of 180 * 16 is the upper half.
        p.drawArc(QRectF(5, 4, 18, 18), 0, 180 * 16);  // a headset
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(QRectF(3, 12, 5, 9), 2, 2);
        p.drawRoundedRect(QRectF(20, 12, 5, 9), 2, 2);
        p.setBrush(Qt::NoBrush);
        // A quarter turn from nine o'clock down to six o'clock, from (10, 20) to (17, 26).
        p.drawArc(QRectF(10, 14, 14, 12), 180 * 16, 90 * 16);
        break;
      }
      case AboutPicture::Suggestion: {
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(2, 7, 24, 16));  // an envelope
        p.drawLine(QPointF(2, 7), QPointF(14, 16));
        p.drawLine(QPointF(26, 7), QPointF(14, 16));
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(QRectF(17, 1, 10, 10));  // with a bulb of an idea
        break;
      }
    }
  }
  // The ratio is kept, so the result can be smaller than `size`: 64 x 40 gives 40 x 40.
  return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace zenfo
