/*
 * Shows a refused outcome to the operator and empties a group of radio buttons.
 */
#include "masterdata/window_support.h"

#include "common/message.h"

#include <QRadioButton>

namespace zenfo {

void showRefusal(Form& form, const Outcome& outcome) {
  if (outcome.kind != Outcome::Refused) return;
  Beep();
  if (!outcome.message.isEmpty()) ShowMessage(outcome.message, outcome.style, outcome.title);
  if (!outcome.focus.isEmpty()) form.setFocusTo(outcome.focus);
}

void clearOption(Form& form, const QString& name) {
  auto* option = form.control<QRadioButton>(name);
  if (!option) return;
  // Qt will not uncheck the checked button of an auto-exclusive group, so exclusivity is lifted
  // for this change.
  option->setAutoExclusive(false);
  option->setChecked(false);
  option->setAutoExclusive(true);
}

} // namespace zenfo
