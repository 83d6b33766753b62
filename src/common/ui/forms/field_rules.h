// Small rules that fields share, besides the date and amount rules (date_field.h,
// amount_field.h). The control table switches the first two on per field
// (ControlSpec::selectsAllOnFocus, ControlSpec::digitsOnly); windows may also call them.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

// Entering the field selects its whole text, so typing replaces it.
void SelectAllOnFocus(QWidget* field);

// Key press rule of the number fields: Backspace passes; any other character that is not a
// digit is swallowed, with a beep.
void DigitsOnlyFilter(KeyEvent& key);

} // namespace zenfo
