// The name field of the chart windows (view, change, deletion): F5 shows the lookup list of the
// kinds the window works on and puts the name chosen into the field. The lookup lists are
// windows of their own, registered under their names: "ricerca9" lists the mastri and conti,
// "ricerca1" every record of the chart. While a list is not registered F5 leaves the typed name
// in the field.
#pragma once

#include "common/ui/forms/form.h"

#include <QString>
#include <functional>

namespace zenfo {

enum class AccountNameKinds {
  ChartEntries,  // mastri and conti
  AllKinds,      // customers and suppliers too
};

// The lookup list's window name for those kinds.
QString accountLookupList(AccountNameKinds kinds);

// Wires `field` of `form`. `afterLookup`, when given, runs with the name the list handed back.
void useAccountNameField(Form& form, const QString& field, AccountNameKinds kinds,
                         std::function<void(const QString& name)> afterLookup = {});

} // namespace zenfo
