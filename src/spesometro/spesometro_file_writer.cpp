#include "spesometro/spesometro_file_writer.h"

#include "common/globals.h"
#include "common/telematic/telematic_file.h"
#include "spesometro/spesometro_file_check.h"

namespace zenfo {

Outcome writeSpesometroFileIn(const SpesometroInput& input, const QString& dataPath) {
  const Outcome checked = checkSpesometroInput(input);
  if (!checked.done()) return checked;
  // The checks above make the fiscal code a plain code, so the name stays in its folder.
  const QString path = spesometroFileName(dataPath, input.cover.fiscalCode, input.cover.year);
  const std::optional<QByteArray> bytes = composeSpesometroFile(input);
  if (!bytes) return telematicFileOverflow();
  return saveTelematicFile(path, *bytes, validateSpesometroFile(*bytes));
}

Outcome WriteSpesometroFile(const SpesometroInput& input) { return writeSpesometroFileIn(input, DataPath); }

} // namespace zenfo
