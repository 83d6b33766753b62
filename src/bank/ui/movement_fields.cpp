#include "bank/ui/movement_fields.h"

#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/amount_sign.h"

namespace zenfo {

void refuseMinusSign(Form& form, const QString& amountField) {
  // The field's own rule, which a paste obeys as a key does: a deposit typed or pasted as
  // "-1.234,56" would lower the balance it should raise.
  refuseNegativeAmounts(qobject_cast<AmountField*>(form.control(amountField)));
}

} // namespace zenfo
