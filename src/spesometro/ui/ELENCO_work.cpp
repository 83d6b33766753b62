// ELENCO's "Apri" and "Salva": the work of the company and year kept in its eight files.
#include "common/file_replacement.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "spesometro/ui/ELENCO.h"
#include "spesometro/spesometro_cover.h"
#include "spesometro/working_files.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace zenfo {

namespace {

const QString NothingSaved = QStringLiteral("Non esistono dati salvati");
const QString LoadQuestion = QStringLiteral(
    "I dati salvati saranno caricati al posto di quelli eventualmente già visualizzati. Confermare l'operazione ?");

const QString OverwriteQuestion = QStringLiteral("Esistono già dei dati salvati, sovrascrivere ?");

// A save that could not be made: nothing of it stays, and the operator is told which file.
void saveFailed(const QString& description, const QString& file) {
  beep();
  ShowMessage(description + QStringLiteral(": ") + QDir::toNativeSeparators(file), 48, QStringLiteral("Errore"));
}

// The file's bytes; a file that is missing or cannot be read gives none.
QByteArray fileBytes(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

} // namespace

void ELENCO::LoadSpesometroWork() {
  const SpesometroWorkFiles files = spesometroWorkFiles(DataPath, WorkYear, CompanyCode);
  // Asked in a turn too: a save on another workstation moves the cover aside for a moment.
  bool saved = false;
  {
    const SpesometroWorkTurn turn(DataPath, SpesometroWorkTurn::Kind::Load);
    saved = QFileInfo::exists(files.cover);
  }
  if (!saved) {
    ShowMessage(NothingSaved, 48, QString());
    return;
  }
  if (ShowMessage(LoadQuestion, 292, QString()) != AnswerYes) return;
  Hourglass busy;
  // The eight files are read as one save left them, never while another save replaces them.
  std::vector<QByteArray> contents;
  {
    const SpesometroWorkTurn turn(DataPath, SpesometroWorkTurn::Kind::Load);
    for (const QString& name : files.all()) contents.push_back(fileBytes(name));
  }
  // Every list is read before anything is shown: a list that is not whole loads nothing, so
  // the window never mixes saved lists with the ones it showed.
  std::vector<std::vector<WorkingRow>> rows;
  const QStringList names = files.all();
  for (Quadro quadro : AllQuadri) {
    std::optional<std::vector<WorkingRow>> read = readWorkingListFile(contents[size_t(quadro) + 1], quadro);
    if (!read) {
      beep();
      ShowMessage(QStringLiteral("Il file \"%1\" è incompleto o danneggiato")
                      .arg(QDir::toNativeSeparators(names[qsizetype(quadro) + 1])),
                  48, QStringLiteral("Errore"));
      return;
    }
    rows.push_back(std::move(*read));
  }
  const SavedSpesometroCover shown{coverValues(), vatCodeChoices().positions};
  showCover(readSpesometroCover(contents[0], shown));
  for (Quadro quadro : AllQuadri) list(quadro).replaceRows(std::move(rows[size_t(quadro)]));
  showFileLabel();
}

void ELENCO::SaveSpesometroWork() {
  for (Quadro quadro : AllQuadri) {
    const QString refusal = unsavableCharacterMessage(list(quadro));
    if (!refusal.isEmpty()) {
      ShowMessage(refusal, 48, QString());
      return;
    }
  }
  const SpesometroWorkFiles files = spesometroWorkFiles(DataPath, WorkYear, CompanyCode);
  if (QFileInfo::exists(files.cover) && ShowMessage(OverwriteQuestion, 292, QString()) != AnswerYes) return;

  std::vector<QByteArray> contents{writeSpesometroCover(coverValues(), vatCodeChoices().positions)};
  for (Quadro quadro : AllQuadri) contents.push_back(writeWorkingListFile(list(quadro)));

  // The eight files are made complete apart and put in place together: a failure leaves the
  // previous set as it was.
  const WorkFolder work(DataPath);
  const WorkFolder aside(DataPath);
  if (!work.isValid() || !aside.isValid())
    return saveFailed(QStringLiteral("Impossibile creare una cartella di lavoro"), DataPath);
  const QStringList targets = files.all();
  std::vector<FileMove> moves;
  for (int i = 0; i < targets.size(); ++i) {
    const QString made = work.path() + QFileInfo(targets[i]).fileName();
    QFile file(made);
    const QByteArray& bytes = contents[size_t(i)];
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
      return saveFailed(QStringLiteral("Impossibile scrivere il file"), targets[i]);
    file.close();
    moves.push_back({made, targets[i]});
  }
  const SpesometroWorkTurn turn(DataPath, SpesometroWorkTurn::Kind::Save);
  if (!turn.held() || !replaceFilesAllOrNothing(moves, aside, {}))
    return saveFailed(QStringLiteral("Impossibile sostituire i dati salvati"), files.cover);
  ShowMessage(QStringLiteral("Operazione effettuata"), 64, QString());
}

} // namespace zenfo
