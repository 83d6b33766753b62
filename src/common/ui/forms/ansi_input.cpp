/*
 * Marks a field as ANSI-only and guards it twice: useAnsiOnlyInput sets the mark and filters the
 * keys, and ansiPasteRefused looks for that mark when text is pasted.
 */
#include "common/ui/forms/ansi_input.h"

#include "common/ansi_text.h"
#include "common/message.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr const char* kAnsiOnlyProperty = "zenfoAnsiOnly";

// True for an empty text, so a key that types nothing passes the filter.
bool allAnsi(const QString& text) { return std::all_of(text.begin(), text.end(), isAnsiChar); }

} // namespace

void ansiOnlyFilter(KeyEvent& key) {
  if (allAnsi(key.text)) return;
  key.consumed = true;
  beep();
}

void useAnsiOnlyInput(Form& form, const QString& name) {
  if (QWidget* field = form.control(name)) field->setProperty(kAnsiOnlyProperty, true);
  form.onKeyPress(name, ansiOnlyFilter);
}

bool ansiPasteRefused(const QWidget* field, const QString& text) {
  // A combo's edit line sits inside the control that carries the mark.
  for (const QWidget* w = field; w; w = w->parentWidget()) {
    if (w->property(kAnsiOnlyProperty).toBool()) return !allAnsi(text);
    // The search ends at the field's own window.
    if (w->isWindow()) break;
  }
  return false;
}

} // namespace zenfo
