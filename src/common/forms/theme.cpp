/*
 * Keeps one shared background picture and sets it in a window's palette on request; changing the
 * picture does not update windows that already took it.
 */
#include "common/forms/theme.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace zenfo {

namespace {
QPixmap& themePicture() {
  // Built on first use, because a QPixmap needs the QGuiApplication to exist first.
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

} // namespace zenfo
