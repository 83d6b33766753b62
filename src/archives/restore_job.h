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
// archive's name. With `withCompanies` the installation's common files of the archive come back
// with its companies file; without it the ones in place stay. An archive that is refused or cannot
// be read changes no file at all; otherwise the companies file of before is kept as "tmpdataz".
// The companies whose files it brings back (every company, when it brings back the files they all
// share) are taken from the other workstations first (company_use.h): while another workstation
// has one of them open the restore is refused, saying which, and changes nothing. A swap a killed
// restore or rebuild left half-way is settled first, and the work folders killed jobs left go;
// when the swap cannot be settled the restore is refused, saying why. These refusals, and an
// archive refused by its entries, come before the question. A failure says why; a restore
// done names the company codes whose files stay on disk without an
// entry in the restored company list. Closes the window once confirmed; an empty name only beeps
// and puts the focus on "text1". The name `typed` is read as the backup reads the path it writes
// (typed_path.h): "~" the home folder, a relative name from it; a drive letter or a drive not
// mounted is refused, and the boxes name the full path looked at.
Outcome runRestore(const QString& typed, bool withCompanies, const BackupProgress& progress = {});

} // namespace zenfo
