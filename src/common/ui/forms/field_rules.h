// Small rules that fields share, besides the date and amount rules (date_field.h,
// amount_field.h). The control table switches the first two on per field
// (ControlSpec::selectsAllOnFocus, ControlSpec::digitsOnly); windows may also call them.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

// Entering the field selects its whole text, so typing replaces it.
void SelectAllOnFocus(QWidget* field);

// What every field does as the focus arrives by the keyboard or as a window opens: a value the
// field holds is there to be typed over. A plain field selects it all; a masked field (a date
// preset with the year) puts the caret on its first place, where the mask overwrites as the
// operator types, so "1512" keeps the year and a whole date replaces it. A selection the
// window's own entry handler made stands.
void holdValueForTyping(QWidget* field);

// Key press rule of the number fields: Backspace passes; any other character that is not a
// digit is swallowed, with a beep.
void DigitsOnlyFilter(KeyEvent& key);

} // namespace zenfo
