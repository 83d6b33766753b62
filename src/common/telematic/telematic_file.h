// The last step of every telematic file: the layout check stands between the writer and the
// agency, so a finding is a fault of the program and such a file is never written; a sound file
// is written whole or not at all.
#pragma once

#include "common/forms/outcome.h"
#include "common/telematic/fixed_file_check.h"

namespace zenfo {

// Done with the success message and `path` in `key`; otherwise the first finding or what could
// not be written, naming the path (a beep, style 48, "Errore"), the previous file untouched.
Outcome saveTelematicFile(const QString& path, const QByteArray& bytes, const QList<FixedFileFinding>& findings);
// The refusal of a file one of whose records could not take all its fields, written nowhere (a
// beep, style 48, "Errore").
Outcome telematicFileOverflow();

} // namespace zenfo
