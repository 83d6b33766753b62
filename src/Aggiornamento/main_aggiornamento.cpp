// Aggiornamento: copies the previous installation's data files into this installation's data
// directory.
#include "Aggiornamento/ui/SCANN2.h"
#include "common/data_path.h"
#include "common/installation_settings.h"
#include "common/ui/tool_start.h"

#include <QApplication>

// Starts the application, loads the data-file password from the program's own folder, then opens
// one window on the data path derived from that folder.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString title = QStringLiteral("Aggiornamento");
  zenfo::startStandAloneTool(title);
  const QString programFolder = QCoreApplication::applicationDirPath();
  // Loaded before the window exists, because a copy started there opens this installation's data
  // files.
  zenfo::loadDataFilePassword(programFolder);
  auto* window = new zenfo::aggiornamento::SCANN2(zenfo::dataPathFor(programFolder));
  window->runLoad();
  window->show();
  return application.exec();
}
