/*
 * Makes one name field serve customers or suppliers, whichever the form's options say at the time.
 */
#include "duedates/ui/party_name_field.h"

#include "common/ui/lookups/name_fields.h"
#include "duedates/due_date_entry.h"

namespace zenfo {

void usePartyNameField(Form& form, const QString& field, const QString& customerOption, const QString& supplierOption) {
  // Asked anew at each lookup. The form is held by reference and must outlive the handlers; the
  // names are copies.
  auto kindNow = [&form, customerOption, supplierOption]() -> std::optional<NameKind> {
    if (form.isChecked(customerOption)) return NameKind::Customer;
    if (form.isChecked(supplierOption)) return NameKind::Supplier;
    return std::nullopt;
  };
  // The field's own leave check is turned off because the handler below takes its place.
  useNameField(form, field, kindNow, NameFieldOptions().noLeaveCheck());
  form.onLeave(field, [&form, field, customerOption, supplierOption] {
    const QString name = form.text(field);
    const bool customers = form.isChecked(customerOption);
    // An empty name, or no book chosen, leaves nothing to look up.
    if (name.isEmpty() || (!customers && !form.isChecked(supplierOption))) return LeaveResult::Accept;
    QString key;
    switch (dueDateParty(name, customers, key)) {
      case Lookup::Found: return LeaveResult::Accept;
      case Lookup::NotFound: return LeaveResult::Refuse;
      case Lookup::Failed: break;
    }
    return LeaveResult::KeepFocus;  // the failed read has been said
  });
}

} // namespace zenfo
