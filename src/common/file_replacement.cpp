#include "common/file_replacement.h"

#include "platform/seam.h"

#include <QFile>
#include <QFileInfo>

namespace zenfo {

namespace {

Seam<FileRename> fileRename;

bool renameFile(const QString& from, const QString& to) {
  return fileRename ? fileRename.get()(from, to) : QFile::rename(from, to);
}

} // namespace

FileRename setFileRename(FileRename rename) { return fileRename.set(std::move(rename)); }

WorkFolder::WorkFolder(const QString& dataPath) : dir_(dataPath + QStringLiteral(".lavoro-XXXXXX")) {}

bool moveFilesAllOrNothing(const std::vector<FileMove>& moves, qsizetype* failedAt) {
  for (size_t i = 0; i < moves.size(); ++i) {
    if (QFileInfo::exists(moves[i].to) || !renameFile(moves[i].from, moves[i].to)) {
      for (size_t back = i; back-- > 0;) QFile::rename(moves[back].to, moves[back].from);
      if (failedAt) *failedAt = qsizetype(i);
      return false;
    }
  }
  return true;
}

std::vector<FileMove> movesInto(const QStringList& files, const QString& folder) {
  std::vector<FileMove> moves;
  for (const QString& file : files) moves.push_back({file, folder + QFileInfo(file).fileName()});
  return moves;
}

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
