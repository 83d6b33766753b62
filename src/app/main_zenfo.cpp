// Zenfo9-Redidaduzodi: the main program.
#include "app/program_main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zenfo9-Redidaduzodi"));
  // The program ends by its own exit, never because its last window went away.
  QApplication::setQuitOnLastWindowClosed(false);
  return zenfo::Main(application);
}
