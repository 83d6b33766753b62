/*
 * Shows a start-up window whose picture is painted in code, with no image file. showOnScreen()
 * creates the form, places it in the middle of the primary screen, gives it the keyboard and
 * paints it before returning, so it is visible while the caller goes on working. It can be
 * dismissed with a key.
 */
#include "app/Splash.h"

#include "common/forms/twips.h"
#include "common/ui/forms/windows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace zenfo {

namespace {

constexpr int SplashWidth = 5970;
constexpr int SplashHeight = 3900;

FormSpec windowSpec() {
  FormSpec spec;
  spec.name = QStringLiteral("Splash");
  spec.width = SplashWidth;
  spec.height = SplashHeight;
  spec.placement = Placement::Centred;
  spec.titleBar = false;
  spec.closeBox = false;
  spec.themed = false;
  return spec;
}

ControlTable controlTable() { return {ctl::picture("Image1", 0, 0, SplashWidth, SplashHeight)}; }

} // namespace

// Everything is laid out in fractions of the size asked for: at a height of 260 the title is 43
// pixels, the subtitle 20 and the note 13. The height must be at least 20, or the note's font size
// would come to zero.
QPixmap splashPicture(QSize size) {
  QPixmap picture(size);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient shade(0, 0, 0, size.height());
  shade.setColorAt(0, QColor(221, 236, 254));
  shade.setColorAt(1, QColor(59, 97, 156));
  p.fillRect(picture.rect(), shade);
  p.setPen(QPen(QColor(40, 60, 100), 2));
  // Drawn in from the edges, so that the 2-pixel pen is not cut off by the picture's border.
  p.drawRect(picture.rect().adjusted(1, 1, -2, -2));

  const int w = size.width();
  const int h = size.height();
  QFont title(QStringLiteral("Liberation Sans"));
  title.setPixelSize(h / 6);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(25, 45, 85));
  // The title's band runs from 22% to 44% of the height, and the subtitle's starts where it ends.
  p.drawText(QRectF(0, h * 0.22, w, h * 0.22), Qt::AlignCenter, QStringLiteral("Zenfo 9"));
  QFont subtitle(QStringLiteral("Liberation Sans"));
  subtitle.setPixelSize(h / 13);
  p.setFont(subtitle);
  p.drawText(QRectF(0, h * 0.44, w, h * 0.12), Qt::AlignCenter, QStringLiteral("Contabilità Redidaduzodi"));
  QFont note(QStringLiteral("Liberation Sans"));
  note.setPixelSize(h / 20);
  p.setFont(note);
  p.setPen(QColor(235, 242, 252));
  p.drawText(QRectF(0, h * 0.78, w, h * 0.1), Qt::AlignCenter, QStringLiteral("Caricamento in corso..."));
  return picture;
}

Splash::Splash() : Form(windowSpec(), controlTable()) {
  auto* image = control<QLabel>(QStringLiteral("Image1"));
  // Painted at the label's own size, so it needs no scaling.
  image->setPixmap(splashPicture(image->size()));
  // A plain widget takes no keyboard focus by default; without this setFocus() would have no
  // effect and keyPressEvent() would get no keys.
  setFocusPolicy(Qt::StrongFocus);
}

Splash* Splash::showOnScreen() {
  auto* splash = new Splash;
  showChild(splash);
  // A tool window keeps the splash out of the taskbar and can still take the keyboard.
  splash->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // Changing the window flags hides a widget, so it has to be shown again.
  splash->show();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // The screen's corner is added because a primary screen need not start at 0,0.
    splash->move(area.topLeft() + placementFor(Placement::Centred, splash->size(), area.size()));
  }
  splash->activateWindow();
  splash->setFocus();
  // Paints at once, and the events waiting are then handled, without relying on the caller to
  // return to the event loop.
  splash->repaint();
  QCoreApplication::processEvents();
  return splash;
}

void Splash::keyPressEvent(QKeyEvent* event) {
  // Accepted so that the key does not travel on to a parent widget. A caller must allow for the
  // splash having been closed this way before its own work is done.
  event->accept();
  unload();
}

} // namespace zenfo
