// The layout check of a Spesometro telematic file, made on the bytes before they are written
// and usable on any file. It keeps its own tables of the records and of the quadri's cells,
// apart from the writer's, so that a fault of the writer shows here instead of reaching the
// agency.
#pragma once

#include "common/telematic/fixed_file_check.h"

#include <QByteArray>
#include <QList>

namespace zenfo {

// The findings in the order of the file; none for a sound file.
QList<FixedFileFinding> validateSpesometroFile(const QByteArray& bytes);

} // namespace zenfo
