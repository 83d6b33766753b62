// Bringing the previous installation's data files into this installation's data directory.
//
// The previous installation is the only copy the operator has, and the target may hold live
// data, so the copy refuses whatever it cannot do safely and only ever reads the source: the
// files are copied into a work folder of the target and compared with their source,
// and only when all of them are there do they take their place, all together, the target's own
// company files set aside in "Temp/Aggiornamento-<yyyymmdd-hhmmss>".
#pragma once

#include "common/forms/outcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace zenfo {

// What a source folder brings: its data files (the names as found) with the names they take in
// the target, and the names that look like data files but are none of the program's.
struct PreviousVersionFiles {
  QStringList found;     // names in the source folder
  QStringList arriving;  // canonical names in the target, one for each of `found`
  QStringList unknown;   // ".is?" names that are not data files of the program; not copied
  QStringList yearsNotWorked;  // names of data files of years the program does not handle; not copied
  bool hasCompaniesFile = false;
};

// Reads the names of the regular files of `sourceFolder` itself: no sub-folder, no link.
PreviousVersionFiles previousVersionFiles(const QString& sourceFolder);

struct PreviousVersionCopy {
  QString sourceFolder;
  QString dataPath;  // this installation's data directory, with its trailing "/"
  QDateTime now = QDateTime::currentDateTime();  // names the set-aside folder
  // Told the bytes copied so far out of the total; false stops the copy, the target unchanged.
  std::function<bool(qint64 done, qint64 total)> progress;
};

// The copy with its messages: Done (closing) when every file is in place, else Refused with the
// box to show; the target is then as it was.
Outcome CopyPreviousVersion(const PreviousVersionCopy& request);

// Test seam: makes the copy of the `n`-th file (from 1) fail as a full disk would; 0 for none.
void setCopyFailureAtFileForTests(int n);

} // namespace zenfo
