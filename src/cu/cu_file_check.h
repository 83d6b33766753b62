// The layout check of a certification's telematic file, made on the bytes before they are
// written and usable on any file: each finding names its line, its column and what is wrong
// there. It keeps its own tables of the records, apart from the writer's, so that a fault of the
// writer shows here instead of reaching the agency.
#pragma once

#include "common/telematic/fixed_file_check.h"
#include "cu/cu_edition_id.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zenfo {

using CuFileFinding = FixedFileFinding;

// The findings in the order of the file; none for a sound file.
QList<CuFileFinding> validateCuFile(CuEditionId edition, const QByteArray& bytes);

// "Riga 3, colonna 90: <what>".
inline QString describeCuFileFinding(const CuFileFinding& finding) { return describeFixedFileFinding(finding); }

} // namespace zenfo
