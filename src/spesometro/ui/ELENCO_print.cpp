// ELENCO's "Sfoglia" and "Stampa" on "10) Generazione file/Stampa": the telematic file chosen and
// printed on the model pages.
#include "common/globals.h"
#include "common/ui/open_file_dialog.h"
#include "spesometro/ui/ELENCO.h"
#include "spesometro/ui/spesometro_print_run.h"

namespace zenfo {

void ELENCO::setUpPrint() {
  onClick("XPButton2028", [this] { ChooseSpesometroFile(); });
  onClick("XXButton", [this] { PrintSpesometroFile(); });
}

void ELENCO::ChooseSpesometroFile() {
  // Every file is listed; a cancelled dialog keeps the file chosen before.
  const QString chosen = askOpenFile(QString(), QString(), this, {DataPath + QStringLiteral("Spesometro"), true});
  if (!chosen.isEmpty()) setText("Label999", chosen);
}

void ELENCO::PrintSpesometroFile() { zenfo::PrintSpesometroFile(text("Label999"), isChecked("Check999")); }

} // namespace zenfo
