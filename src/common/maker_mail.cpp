/*
 * Builds a mailto link with a preset subject and hands it to the desktop, leaving the operator to
 * complete and send the message.
 */
#include "common/maker_mail.h"

#include "common/desktop_links.h"
#include "platform/desktop.h"

namespace zenfo {

void MailSuggestion() {
  openMailLink(mailtoUrl(MakerSuggestionAddress,
                    {{QStringLiteral("subject"),
                      QStringLiteral("Invio suggerimento per Zenfo 9 Contabilità Redidaduzodi")}}));
}

// Unlike the suggestion, this link also carries a body entry, with no text.
void MailSupportRequest() {
  openMailLink(mailtoUrl(MakerSupportAddress,
                    {{QStringLiteral("subject"),
                      QStringLiteral("Richiesta assistenza per Zenfo 9 Contabilità Redidaduzodi")},
                     {QStringLiteral("body"), QString()}}));
}

} // namespace zenfo
