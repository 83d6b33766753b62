/*
 * Turns the saved notes kind into a window by two rules, which differ on 0 and on text that is no
 * number.
 */
#include "shell/notes_kind.h"

#include <optional>

namespace zenfo {

namespace {
[[nodiscard]] std::optional<double> numberOf(const QString& text) {
  bool ok = false;
  // Blanks around the number are dropped, and " 2.0 " counts as 2; a decimal comma makes it no
  // number.
  const double value = text.trimmed().toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}
} // namespace

NotesWindow notesWindowFor(const QString& kind) {
  const double value = numberOf(kind).value_or(0);
  if (value == 0 || value == 1) return NotesWindow::Notebook;
  if (value == 2) return NotesWindow::Notecards;
  return NotesWindow::None;
}

NotesWindow notesParametersFor(const QString& kind) {
  if (kind.isEmpty()) return NotesWindow::Notebook;
  const std::optional<double> value = numberOf(kind);
  // An empty optional equals no number, so "abc" falls through to None.
  if (value == 1.0) return NotesWindow::Notebook;
  if (value == 2.0) return NotesWindow::Notecards;
  return NotesWindow::None;
}

} // namespace zenfo
