// The restore of a backup archive over the data files of the data directory, with the standing
// files closed around it, the companies file taken from the archive or kept as the operator
// chooses, and the activity-log entry of a restore that was done.
#pragma once

#include "common/forms/outcome.h"
#include "archives/backup_archive.h"

#include <QString>

namespace zenfo {

// Asks for the confirmation (nothing happens without "SI"), restores, tells the result and
// writes the log entry "Effettuato ripristino dati (con dataz) " or "(senza dataz) " with the
// archive's name. The companies file of before is kept as "tmpdataz" either way. Closes the
// window once confirmed; an empty name only beeps and puts the focus on "text1".
Outcome RunRestore(const QString& zipPath, bool withCompanies, const BackupProgress& progress = {});

} // namespace zenfo
