#include "common/maker_mail.h"

#include "platform/desktop.h"

namespace zenfo {

void MailSuggestion() {
  openUrl(mailtoUrl(MakerSuggestionAddress,
                    {{QStringLiteral("subject"),
                      QStringLiteral("Invio suggerimento per Zenfo 9 Contabilità Redidaduzodi")}}));
}

void MailSupportRequest() {
  openUrl(mailtoUrl(MakerSupportAddress,
                    {{QStringLiteral("subject"),
                      QStringLiteral("Richiesta assistenza per Zenfo 9 Contabilità Redidaduzodi")},
                     {QStringLiteral("body"), QString()}}));
}

} // namespace zenfo
