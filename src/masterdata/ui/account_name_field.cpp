#include "masterdata/ui/account_name_field.h"

#include "common/ui/forms/window_commands.h"
#include "common/globals.h"

namespace zenfo {

QString accountLookupList(AccountNameKinds kinds) {
  return kinds == AccountNameKinds::ChartEntries ? QStringLiteral("ricerca9") : QStringLiteral("ricerca1");
}

void useAccountNameField(Form& form, const QString& field, AccountNameKinds kinds,
                         std::function<void(const QString& name)> afterLookup) {
  form.onLookup(field, [list = accountLookupList(kinds), afterLookup = std::move(afterLookup)] {
    // The list hands its choice back in LookupResult; one that is not there, or does not open,
    // leaves the typed name.
    LookupResult = LookupText;
    openProgramWindow(list);
    if (afterLookup) afterLookup(LookupResult);
  });
}

} // namespace zenfo
