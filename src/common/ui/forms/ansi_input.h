// Typing and pasting into the fields that feed a file in the Windows ANSI code page
// (ansi_text.h): what the file cannot hold never reaches the field.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

// Key press rule: a character the code page cannot hold is swallowed, with a beep.
void ansiOnlyFilter(KeyEvent& key);

// The whole rule on a field: keys through ansiOnlyFilter, and a paste from the edit pop-up that
// holds such a character beeps and leaves the text as it was.
void useAnsiOnlyInput(Form& form, const QString& name);

// Whether pasting `text` into `field` is refused: the field is under useAnsiOnlyInput and the
// text holds a character the code page cannot hold.
bool ansiPasteRefused(const QWidget* field, const QString& text);

} // namespace zenfo
