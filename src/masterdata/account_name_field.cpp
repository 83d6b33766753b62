/*
 * Connects a form field's lookup to the list window that matches the kinds of name it accepts. The
 * outcome travels through the global LookupResult, which the optional callback then receives.
 */
#include "masterdata/account_name_field.h"

#include "common/forms/window_commands.h"
#include "common/globals.h"

namespace zenfo {

QString AccountLookupList(AccountNameKinds kinds) {
  return kinds == AccountNameKinds::ChartEntries ? QStringLiteral("ricerca9") : QStringLiteral("ricerca1");
}

void UseAccountNameField(Form& form, const QString& field, AccountNameKinds kinds,
                         std::function<void(const QString& name)> afterLookup) {
  form.onLookup(field, [list = AccountLookupList(kinds), afterLookup = std::move(afterLookup)] {
    // When the command returns false, LookupText stands in, so the callback still gets a current
    // value.
    if (!RunWindowCommand(list)) LookupResult = LookupText;
    if (afterLookup) afterLookup(LookupResult);
  });
}

} // namespace zenfo
