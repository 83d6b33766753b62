#include "common/ui/forms/theme.h"
#include "common/ui/forms/window_ground.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QTabWidget>
#include <QWidget>

namespace zenfo {

namespace {
QPixmap& themePicture() {
  static QPixmap picture;
  return picture;
}
} // namespace

void setWindowThemePicture(const QPixmap& picture) { themePicture() = picture; }

void ApplyWindowTheme(QWidget* window) {
  if (!window || themePicture().isNull()) return;
  QPalette palette = window->palette();
  palette.setBrush(QPalette::Window, QBrush(themePicture()));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
}

QColor windowGroundColour(const QWidget* window) {
  const QBrush brush = window->palette().brush(QPalette::Window);
  if (brush.style() == Qt::SolidPattern) return brush.color();
  return QApplication::palette(window).color(QPalette::Window);
}

void takeWindowGround(QWidget* field, const QWidget* window) {
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, windowGroundColour(window));
  palette.setColor(QPalette::Text, QApplication::palette(field).color(QPalette::Text));
  field->setPalette(palette);
}

const TabStripPalette& standardTabStripPalette() {
  static const TabStripPalette palette{QColor(215, 240, 247), QColor(195, 229, 247), QColor(224, 224, 224)};
  return palette;
}

QColor tabStripColour(int themeIndex, const TabStripPalette& palette) {
  switch (themeIndex) {
    case 1: return palette.style1;
    case 2: return palette.style2;
    case 3: return palette.style3;
    default: return QColor();
  }
}

void applyTabStripColour(QTabWidget* tabs, int themeIndex, const TabStripPalette& palette) {
  const QColor ground = tabStripColour(themeIndex, palette);
  if (!tabs || !ground.isValid()) return;
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget* page = tabs->widget(i);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ground);
    page->setPalette(palette);
    page->setAutoFillBackground(true);
  }
}

} // namespace zenfo
