// The about box's two mails to the maker: a suggestion and a request for support. Each opens a
// new message in the mail program the desktop associates with "mailto:".
#pragma once

#include <QString>

namespace zenfo {

inline const QString MakerSuggestionAddress = QStringLiteral("suggerimenti@zenfo9.local");
inline const QString MakerSupportAddress = QStringLiteral("assistenza@zenfo9.local");

// Without a mail program the operator is told so (common/desktop_links.h).
void MailSuggestion();
void MailSupportRequest();

} // namespace zenfo
