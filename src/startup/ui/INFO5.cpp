/*
 * Paints the announcement in code and shows it in an InfoBox whose picture acts as a link. The
 * constructor gives the base the window spec, the controls and the flag file's name, and connects
 * the click; load puts the painted pixmap and the hand cursor on the label.
 */
#include "startup/ui/INFO5.h"

#include "platform/desktop.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace zenfo {

namespace {

// No title; white, and not themed.
FormSpec windowSpec() {
  FormSpec spec = infoBoxSpec(QStringLiteral("INFO5"), QString(), 10515, 6945);
  spec.background = Qt::white;
  spec.themed = false;
  return spec;
}

// Image1 measures 10500 by 6000, 15 times the pixmap's 700 by 400: change both together to keep
// the proportions.
ControlTable controlTable() {
  return {
      ctl::picture("Image1", 0, 0, 10500, 6000),
      infoBoxOkButton(4590, 6360),
      infoBoxCheck(120, 6360),
  };
}

void drawCentred(QPainter& painter, const QRect& band, const QString& text, int pointSize, bool bold,
                 const QColor& colour) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(pointSize);
  font.setBold(bold);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, text);
}

} // namespace

QPixmap INFO5::announcement() {
  QPixmap picture(700, 400);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 400);
  sky.setColorAt(0, QColor(22, 74, 140));
  sky.setColorAt(1, QColor(70, 140, 210));
  // A new pixmap holds undefined pixels, so the gradient must cover all of it before anything else
  // is drawn.
  painter.fillRect(picture.rect(), sky);
  painter.setBrush(QColor(255, 255, 255, 235));
  painter.setPen(Qt::NoPen);
  // The panel spans y 90 to 310: the title band (20 to 80) lies above it, the module name (105 to
  // 175) and description (175 to 295) inside, the invitation (325 to 375) below.
  painter.drawRoundedRect(QRect(40, 90, 620, 220), 16, 16);

  drawCentred(painter, QRect(0, 20, 700, 60), QStringLiteral("NOVITÀ"), 28, true, Qt::white);
  drawCentred(painter, QRect(60, 105, 580, 70), QStringLiteral("Nuovo modulo Spesometro"), 24, true,
              QColor(22, 74, 140));
  drawCentred(painter, QRect(60, 175, 580, 120),
              QStringLiteral("La comunicazione delle operazioni IVA preparata direttamente dalle registrazioni: "
                             "raccolta delle fatture, controllo, file telematico e stampa."),
              13, false, QColor(40, 40, 40));
  drawCentred(painter, QRect(0, 325, 700, 50), QStringLiteral("Fai clic qui per saperne di più"), 16, true,
              Qt::white);
  return picture;
}

INFO5::INFO5() : InfoBox(windowSpec(), controlTable(), FlagFile) {
  // A site that does not open leaves the box open, and nothing is said: the announcement is all
  // the box has to give.
  onClick("Image1", [] {
    if (!openUrl(QUrl(MakerWebSite))) return;
  });
}

void INFO5::load() {
  auto* image = control<QLabel>(QStringLiteral("Image1"));
  image->setPixmap(announcement());
  image->setCursor(Qt::PointingHandCursor);
}

} // namespace zenfo
