/*
 * Holds the field rules and the payee list that several withholding windows rely on. The list has
 * no store of its own: fillPayeeList packs name and key into the text of each entry, and
 * payeesOfList cuts them apart again, so the two must change together.
 */
#include "withholding/ui/withholding_form_rules.h"

#include "common/dates.h"
#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/date_field.h"
#include "common/globals.h"
#include "common/ui/lookups/name_fields.h"

#include <QComboBox>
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

namespace {
constexpr int EntryKeyLength = 5;
const QString EntryGap = QString(30, u' ');
} // namespace

void fillPayeeList(Form& form, const QString& list, const std::vector<SummaryPayee>& payees) {
  auto* combo = form.control<QComboBox>(list);
  combo->clear();
  for (const SummaryPayee& payee : payees) combo->addItem(payee.name + EntryGap + payee.key);
}

std::vector<SummaryPayee> payeesOfList(const Form& form, const QString& list) {
  const auto* combo = form.control<QComboBox>(list);
  std::vector<SummaryPayee> payees;
  for (int i = 0; i < combo->count(); ++i) {
    const QString entry = combo->itemText(i);
    // "Rossi", 30 blanks and "00042" make 40 characters: the last 5 are the key, and dropping 35
    // leaves "Rossi". An entry shorter than 35 characters would break the cut, so the list may
    // only be filled by fillPayeeList.
    payees.push_back({entry.right(EntryKeyLength), entry.chopped(EntryKeyLength + EntryGap.size())});
  }
  return payees;
}

} // namespace zenfo
