// What the two notes windows share: being dragged by their tab strip (they have no caption
// bar), and showing a page in an editor without the change
// being taken for the operator's edit.
#pragma once

#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QTextEdit;
class QWidget;

namespace zenfo {

class Form;

// A drag by the left button: from its press to its release the window moves by the pointer's
// travel, never past the top-left edge (left and top stay at 0 or more).
class StripDrag {
 public:
  void press(Qt::MouseButton button, QPoint twips);
  void release(Qt::MouseButton button, QPoint twips, Form& window);

 private:
  bool dragging_ = false;
  QPoint start_;
};

// Puts a page into the editor (nothing: an empty editor) while `showing` is set, so the
// editor's change report is known for what it is.
void showPageIn(QTextEdit& editor, const std::optional<QString>& page, bool& showing);

// Gives the widget's `role` the colour (the card under a notecard tab, a window's background).
void setColourRole(QWidget& widget, QPalette::ColorRole role, const QColor& colour);

} // namespace zenfo
