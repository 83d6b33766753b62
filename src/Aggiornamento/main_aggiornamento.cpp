// Aggiornamento: copies the previous installation's data files into this installation's data
// directory.
#include "Aggiornamento/ui/SCANN2.h"
#include "common/data_path.h"
#include "common/installation_settings.h"
#include "common/ui/gui_services.h"
#include "common/ui/platform_message_box.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString title = QStringLiteral("Aggiornamento");
  QApplication::setApplicationName(title);
  zenfo::installPlatformMessageBox(title);
  zenfo::installGuiServices();
  const QString programFolder = QCoreApplication::applicationDirPath();
  zenfo::loadDataFilePassword(programFolder);
  auto* window = new zenfo::aggiornamento::SCANN2(zenfo::dataPathFor(programFolder));
  window->runLoad();
  window->show();
  return application.exec();
}
