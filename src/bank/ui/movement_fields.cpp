#include "bank/ui/movement_fields.h"

#include "common/message.h"

namespace zenfo {

void refuseMinusSign(Form& form, const QString& amountField) {
  form.onKeyPress(amountField, [](KeyEvent& key) {
    if (key.text != QStringLiteral("-")) return;
    key.consumed = true;
    beep();
  });
}

} // namespace zenfo
