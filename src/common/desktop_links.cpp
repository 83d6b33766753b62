/*
 * Hands a link or the help file to the desktop and shows a box only when that call reports
 * failure.
 */
#include "common/desktop_links.h"

#include "common/message.h"
#include "platform/desktop.h"
#include "platform/help_file.h"

namespace zenfo {

void openMailLink(const QUrl& link) {
  if (!openUrl(link)) ShowMessage(NoMailProgramText, 48, QString());
}

void openHelp(const QString& folder) {
  if (!openHelpFile(folder))
    ShowMessage(findHelpFile(folder).isEmpty() ? NoHelpFileText : HelpNotOpenedText, 48, QString());
}

} // namespace zenfo
