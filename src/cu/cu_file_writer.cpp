#include "cu/cu_file_writer.h"

#include "common/globals.h"
#include "common/message.h"
#include "common/whole_file.h"
#include "cu/cu_file_check.h"
#include "cu/cu_file_edition.h"

#include <QDir>
#include <QFileInfo>

namespace zenfo {

namespace {
Outcome failure(const QString& description) { return Outcome::refusal(description, QStringLiteral("Errore")); }
} // namespace

QString cuFilePath(CuEditionId edition, const CuFileInput& input, const QString& dataPath) {
  return QDir(dataPath).filePath(cuFileEdition(edition).folder + u'/' + cuFileName(input));
}

Outcome writeCuFileIn(CuEditionId edition, const CuFileInput& input, const QString& dataPath) {
  const Outcome checked = checkCuFileInput(edition, input);
  if (!checked.done()) return checked;

  const QString path = cuFilePath(edition, input, dataPath);
  if (QFileInfo::exists(path) &&
      ShowMessage(QStringLiteral("Esiste già un file con lo stesso nome, sovrascrivere?"), 292, QString()) != AnswerYes)
    return Outcome::refusal({}, {}).withoutBeep();

  const QByteArray bytes = composeCuFile(edition, input);
  // The layout check stands between the writer and the agency: a finding is a fault of the
  // program, and such a file is never written.
  if (const QList<CuFileFinding> findings = validateCuFile(edition, bytes); !findings.isEmpty())
    return failure(describeCuFileFinding(findings.first()));

  QString error;
  if (!saveWholeFile(path, bytes, error)) return failure(error);

  Outcome done = Outcome::success(path);
  done.message = QStringLiteral("Operazione effettuata. Il file è stato salvato nel percorso indicato.");
  done.style = 64;
  return done;
}

Outcome WriteCuFile(CuEditionId edition, const CuFileInput& input) { return writeCuFileIn(edition, input, DataPath); }

} // namespace zenfo
