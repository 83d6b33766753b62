// Typing into the fields that feed a file in the Windows ANSI code page (ansi_text.h).
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

// Key press rule: a character the code page cannot hold is swallowed, with a beep.
void ansiOnlyFilter(KeyEvent& key);

} // namespace zenfo
