/*
 * Holds the drag state, the editor loading, the page storing and the palette change that a notes
 * window needs. Loading and storing share no state here: the caller keeps the `showing` flag and
 * the `toldFor` key between calls.
 */
#include "office/ui/notes_window_support.h"

#include "common/archive_errors.h"
#include "common/ui/forms/form.h"
#include "common/forms/twips.h"
#include "common/message.h"
#include "common/text_too_long.h"
#include "office/notes_page_file.h"

#include <QMdiSubWindow>
#include <QTextEdit>

namespace zenfo {

namespace {

constexpr int16_t NotesArchive = 48;  // "nn"
constexpr int16_t NotesPageStorePosition = 1298;

} // namespace

void StripDrag::press(Qt::MouseButton button, QPoint twips) {
  // A second left press during a drag is ignored, so the starting point stays that of the first.
  if (button != Qt::LeftButton || dragging_) return;
  dragging_ = true;
  start_ = twips;
}

void StripDrag::release(Qt::MouseButton button, QPoint twips, Form& window) {
  if (button != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  // In the main window's area the frame around the window is what moves.
  QWidget* moved = qobject_cast<QMdiSubWindow*>(window.parentWidget()) ? window.parentWidget() : &window;
  // The window stands still until the release, so the two strip points differ by the whole travel.
  // From x 40, a travel of -60 would give -20, which is held at 0.
  const QPoint travel = (twips - start_) / TwipsPerPixel;
  moved->move(std::max(moved->x() + travel.x(), 0), std::max(moved->y() + travel.y(), 0));
}

void showPageIn(QTextEdit& editor, const std::optional<QString>& page, bool& showing) {
  // The editor signals its change inside setHtml or clear, so the flag has to be up before either.
  showing = true;
  if (page) {
    editor.setHtml(*page);
  } else {
    editor.clear();
  }
  showing = false;
}

void storeNotesPage(const NotesPageFile& pages, const QString& key, const QTextEdit& editor, QString& toldFor) {
  const QString page = editor.toHtml();
  if (const std::optional<TextTooLong> tooLong = pages.tooLong(page, editor.toPlainText())) {
    // Only one key is remembered: failures on page A, then B, then A again are told three times.
    if (toldFor != key) ShowMessage(textTooLongMessage(*tooLong), 48, TextTooLongTitle);
    toldFor = key;
    return;
  }
  const isam::Status status = pages.store(key, page);
  if (status == 0) {
    toldFor.clear();
    return;
  }
  if (toldFor != key) ReportArchiveError(status, OpWrite, NotesArchive, NotesPageStorePosition);
  toldFor = key;
}

void setColourRole(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, colour);
  widget.setPalette(palette);
  // A plain widget does not paint its Window colour unless it fills its own background.
  if (role == QPalette::Window) widget.setAutoFillBackground(true);
}

} // namespace zenfo
