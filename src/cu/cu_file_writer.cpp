/*
 * Writes the certification's telematic file in steps that can each end the run: the input is
 * checked, the operator confirms replacing a file of that name, the bytes are composed, and they
 * are saved together with the result of the layout check.
 */
#include "cu/cu_file_writer.h"

#include "common/globals.h"
#include "common/message.h"
#include "common/telematic/telematic_file.h"
#include "cu/cu_edition.h"
#include "cu/cu_file_check.h"

#include <QDir>
#include <QFileInfo>

namespace zenfo {

QString cuFilePath(CuEditionId edition, const CuFileInput& input, const QString& dataPath) {
  return QDir(dataPath).filePath(cuEdition(edition).folder + u'/' + cuFileName(input));
}

Outcome writeCuFileIn(CuEditionId edition, const CuFileInput& input, const QString& dataPath) {
  const Outcome checked = checkCuFileInput(edition, input);
  if (!checked.done()) return checked;

  const QString path = cuFilePath(edition, input, dataPath);
  if (QFileInfo::exists(path) &&
      ShowMessage(QStringLiteral("Esiste già un file con lo stesso nome, sovrascrivere?"), 292, QString()) != AnswerYes)
    return Outcome::refusal({}, {}).withoutBeep();

  // No bytes means an overflow; returning before the save leaves a file already at that path as it
  // was.
  const std::optional<QByteArray> bytes = composeCuFile(edition, input);
  if (!bytes) return telematicFileOverflow();
  return saveTelematicFile(path, *bytes, validateCuFile(edition, *bytes));
}

Outcome WriteCuFile(CuEditionId edition, const CuFileInput& input) { return writeCuFileIn(edition, input, DataPath); }

} // namespace zenfo
