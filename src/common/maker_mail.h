// The about box's two mails to the maker: a suggestion and a request for support. Each opens a
// new message in the mail program the desktop associates with "mailto:".
#pragma once

#include <QString>

namespace zenfo {

inline const QString MakerSuggestionAddress = QStringLiteral("suggerimenti@zenfo9.local");
inline const QString MakerSupportAddress = QStringLiteral("assistenza@zenfo9.local");

// Failures (no mail program) are ignored: the about box has nothing to tell the operator.
void MailSuggestion();
void MailSupportRequest();

} // namespace zenfo
