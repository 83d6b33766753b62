// Importazione: adds customers and suppliers taken from an Access table or an Excel sheet to the
// chart of accounts of one company and year of the data directory the main program uses.
#include "Importazione/import_data_access.h"
#include "Importazione/ui/Form1.h"
#include "common/data_path.h"
#include "common/globals.h"
#include "common/working_context.h"
#include "common/ui/forms/windows.h"
#include "common/installation_settings.h"
#include "common/ui/progress_dialog.h"
#include "common/ui/tool_start.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  zenfo::startStandAloneTool(zenfo::ImportTitle);
  zenfo::installProgressDialog();
  zenfo::installToolArchiveErrorReport();
  const QString programFolder = QCoreApplication::applicationDirPath();
  // The data directory the main program uses: the "rr" of the program folder, else the folder.
  zenfo::workingContext().setDataPath(zenfo::dataPathFor(programFolder));
  zenfo::loadDataFilePassword(programFolder);
  auto* window = new zenfo::importazione::Form1;
  window->runLoad();
  window->show();
  return application.exec();
}
