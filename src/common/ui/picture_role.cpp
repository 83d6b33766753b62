#include "common/ui/picture_role.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace zenfo {

namespace {

const char PictureProperty[] = "zenfoPicture";

// Asked for the most derived class first, so it answers for a marked area before Qt's own
// interface for a scroll area is reached.
QAccessibleInterface* pictureInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !widget->property(PictureProperty).toBool()) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Graphic);
}

} // namespace

void reportAsPicture(QWidget& area) {
  area.setProperty(PictureProperty, true);
  QAccessible::installFactory(pictureInterface);  // once: a factory already in is not added again
  // An interface made before the mark (as the scroll area was built) would keep saying filler.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&area); made && made->role() != QAccessible::Graphic)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace zenfo
