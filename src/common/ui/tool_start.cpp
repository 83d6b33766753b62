#include "common/ui/tool_start.h"

#include "common/ui/gui_services.h"
#include "common/ui/italian_language.h"
#include "common/ui/platform_message_box.h"

#include <QApplication>

namespace zenfo {

void startStandAloneTool(const QString& title) {
  QApplication::setApplicationName(title);
  // Without it a tool on an Italian desktop asks "Yes"/"No" and browses with "Look in".
  installItalianLanguage();
  installPlatformMessageBox(title);
  installGuiServices();
}

} // namespace zenfo
