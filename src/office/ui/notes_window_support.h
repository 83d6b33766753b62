// What the two notes windows share: being dragged by their tab strip (they have no caption
// bar), showing a page in an editor without the change being taken for the operator's edit, and
// storing the page an editor shows.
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
class NotesPageFile;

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

// Stores what `editor` shows as the page `key` of `pages`. A page too long for its record is not
// stored: a box says so and how long it may be, and the text stays in the editor to be shortened.
// A store that fails is reported (archive 48, at 1298). Either is told once for a page until
// one of its stores succeeds, not at each key typed: `toldFor` is the page last told.
void storeNotesPage(const NotesPageFile& pages, const QString& key, const QTextEdit& editor, QString& toldFor);

// Gives the widget's `role` the colour (the card under a notecard tab, a window's background).
void setColourRole(QWidget& widget, QPalette::ColorRole role, const QColor& colour);

} // namespace zenfo
