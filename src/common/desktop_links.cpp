#include "common/desktop_links.h"

#include "common/message.h"
#include "platform/desktop.h"
#include "platform/help_file.h"

namespace zenfo {

bool openMailLink(const QUrl& link) {
  if (openUrl(link)) return true;
  ShowMessage(NoMailProgramText, 48, QString());
  return false;
}

bool openHelp(const QString& folder) {
  if (openHelpFile(folder)) return true;
  ShowMessage(findHelpFile(folder).isEmpty() ? NoHelpFileText : HelpNotOpenedText, 48, QString());
  return false;
}

} // namespace zenfo
