// Files built elsewhere (a restore's work folder, a rebuilt chart) taking the place of the ones
// in use, as one step that either happens whole or not at all.
#pragma once

#include "archives/archive_file_moves.h"

#include <QString>

#include <vector>

namespace zenfo {

// Renames each move's `from` to its `to`, replacing what is there. The files replaced are first
// moved into `asideFolder` (on the same file system); when any rename fails every file goes back
// where it was and false is returned. What was set aside stays in `asideFolder`. The files of
// `alsoSetAside` that exist go aside too: the disk files of a keyed file that the new set does
// not bring (a stale journal must never be replayed over restored records).
bool replaceFilesAllOrNothing(const std::vector<FileMove>& moves, const QString& asideFolder,
                              const QStringList& alsoSetAside = {});

} // namespace zenfo
