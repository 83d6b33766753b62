#include "common/hourglass.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace zenfo {

Hourglass::Hourglass(bool on) : on_(on && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
  if (on_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass() { restore(); }

void Hourglass::restore() {
  if (on_) QGuiApplication::restoreOverrideCursor();
  on_ = false;
}

} // namespace zenfo
