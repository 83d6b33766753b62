// Shows a rule's outcome on the window that asked for it: the beep, the box, the focus, a failure
// the rule left unreported, then the window's closing when the outcome says so.
#pragma once

#include "common/ui/forms/form.h"
#include "common/forms/outcome.h"

namespace zenfo {

void presentOutcome(Form& window, const Outcome& outcome);

} // namespace zenfo
