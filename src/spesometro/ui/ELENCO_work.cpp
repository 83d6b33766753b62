// ELENCO's "Apri" and "Salva": the work of the company and year kept in its eight files.
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "spesometro/ui/ELENCO.h"
#include "spesometro/working_files.h"

#include <QFile>
#include <QFileInfo>

namespace zenfo {

namespace {

const QString NothingSaved = QStringLiteral("Non esistono dati salvati");
const QString LoadQuestion = QStringLiteral(
    "I dati salvati saranno caricati al posto di quelli eventualmente già visualizzati. Confermare l'operazione ?");

// The file's bytes; a file that is missing or cannot be read gives none.
QByteArray fileBytes(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

} // namespace

void ELENCO::LoadSpesometroWork() {
  const SpesometroWorkFiles files = spesometroWorkFiles(DataPath, WorkYear, CompanyCode);
  if (!QFileInfo::exists(files.cover)) {
    ShowMessage(NothingSaved, 48, QString());
    return;
  }
  if (ShowMessage(LoadQuestion, 292, QString()) != AnswerYes) return;
  Hourglass busy;
  const SavedSpesometroCover shown{coverValues(), vatCodeChoices().positions};
  showCover(readSpesometroCover(fileBytes(files.cover), shown));
  for (Quadro quadro : AllQuadri)
    list(quadro).replaceRows(readWorkingListFile(fileBytes(files.lists[size_t(quadro)]), quadro));
  showFileLabel();
}

} // namespace zenfo
