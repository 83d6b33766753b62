#include "withholding/ui/withholding_form_rules.h"

#include "common/dates.h"
#include "common/forms/amount_field.h"
#include "common/forms/date_field.h"
#include "common/globals.h"
#include "common/lookups/name_fields.h"

#include <QLineEdit>

namespace zenfo {

void usePaymentDateField(Form& form, const QString& name) {
  form.onLeave(name, [](const ControlEvent& e) {
    return ValidateDateField(qobject_cast<QLineEdit*>(e.widget), TodayText, CheckDateInWorkYear);
  });
}

void usePayeeField(Form& form, const QString& name) { useNameField(form, name, NameKind::SupplierOrAgent); }

void showAmounts(Form& form, std::initializer_list<const char*> names, Currency value) {
  for (const char* name : names) form.control<AmountField>(QString::fromLatin1(name))->setValue(value);
}

} // namespace zenfo
