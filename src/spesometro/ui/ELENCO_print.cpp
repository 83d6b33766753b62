// ELENCO's "Sfoglia" and "Stampa" on "10) Generazione file/Stampa": the telematic file chosen and
// printed on the model pages.
#include "common/globals.h"
#include "common/message.h"
#include "common/ui/open_file_dialog.h"
#include "spesometro/ui/ELENCO.h"
#include "spesometro/ui/spesometro_print_run.h"

namespace zenfo {

namespace {

const QString NoFileToPrint = QStringLiteral(
    "Il file della comunicazione deve essere prima generato con \"Generazione file\", oppure scelto con \"Sfoglia\"");

} // namespace

void ELENCO::setUpPrint() {
  onClick("XPButton2028", [this] { ChooseSpesometroFile(); });
  onClick("XXButton", [this] { PrintSpesometroFile(); });
}

void ELENCO::ChooseSpesometroFile() {
  // Every file is listed; a cancelled dialog keeps the file chosen before.
  const QString chosen = askOpenFile(QString(), QString(), this, {DataPath + QStringLiteral("Spesometro"), true});
  if (!chosen.isEmpty()) setText("Label999", chosen);
}

void ELENCO::PrintSpesometroFile() {
  // Before "Generazione file" or "Sfoglia" no file is named: the operator is told where one comes
  // from rather than left with a button that does nothing.
  const QString file = text("Label999");
  if (file.isEmpty()) {
    ShowMessage(NoFileToPrint, 48, QString());
    return;
  }
  zenfo::PrintSpesometroFile(file, isChecked("Check999"));
}

} // namespace zenfo
