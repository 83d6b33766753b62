// What the windows of the chart and the coding tables share besides the form framework: showing
// a rule's refusal and clearing an option.
#pragma once

#include "common/forms/form.h"
#include "masterdata/outcome.h"

#include <QString>

namespace zenfo {

// A refusal as the operator meets it: the beep, the box when the rule has one, the focus where
// the rule sends it. Done and Failed show nothing (a failure was reported where it happened).
void showRefusal(Form& form, const Outcome& outcome);

// Leaves no option of the group selected, which the operator cannot do by clicking.
void clearOption(Form& form, const QString& name);

} // namespace zenfo
