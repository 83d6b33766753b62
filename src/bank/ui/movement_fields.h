// What the movement windows share: amount fields that take no minus sign (the option or the
// side gives the direction) and account lists that take typing.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

void refuseMinusSign(Form& form, const QString& amountField);

} // namespace zenfo
