#include "archives/file_replacement.h"

#include <QFile>
#include <QFileInfo>

namespace zenfo {

bool replaceFilesAllOrNothing(const std::vector<FileMove>& moves, const QString& asideFolder,
                              const QStringList& alsoSetAside) {
  QStringList replaced;
  for (const QString& file : alsoSetAside)
    if (QFileInfo::exists(file)) replaced << file;
  for (const FileMove& move : moves)
    if (QFileInfo::exists(move.to)) replaced << move.to;
  replaced.removeDuplicates();
  const std::vector<FileMove> aside = movesInto(replaced, asideFolder);
  if (!moveFilesAllOrNothing(aside)) return false;
  if (moveFilesAllOrNothing(moves)) return true;
  for (const FileMove& move : aside) QFile::rename(move.to, move.from);
  return false;
}

} // namespace zenfo
