#include "common/file_replacement.h"

#include "platform/seam.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenfo {

namespace {

Seam<FileRename> fileRename;

bool renameFile(const QString& from, const QString& to) {
  return fileRename ? fileRename.get()(from, to) : QFile::rename(from, to);
}

// The marker a live work folder holds locked.
const QString workMarkerName = QStringLiteral(".in-uso");
// A job makes its marker at once: a folder without one that has not changed for this long is
// no job's (a clock apart between workstations by less than that changes nothing).
constexpr qint64 kMarkerlessSeconds = 10 * 60;

bool lockMarker(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool isWorkFolderName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^\\.lavoro-[A-Za-z0-9]{6}$"));
  return pattern.match(name).hasMatch();
}

} // namespace

FileRename setFileRename(FileRename rename) { return fileRename.set(std::move(rename)); }

WorkFolder::WorkFolder(const QString& dataPath) : dir_(dataPath + QStringLiteral(".lavoro-XXXXXX")) {
  if (!dir_.isValid()) return;
  // Locked under a name of its own first: a marker found by its name is always held while the
  // job lives.
  const QByteArray made = QFile::encodeName(dir_.path() + QStringLiteral("/.in-uso-nuovo"));
  const QByteArray marker = QFile::encodeName(dir_.path() + u'/' + workMarkerName);
  const int fd = ::open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0 && lockMarker(fd) && ::rename(made.constData(), marker.constData()) == 0) {
    marker_ = fd;
    return;
  }
  if (fd >= 0) ::close(fd);
  dir_.remove();
}

WorkFolder::~WorkFolder() {
  // The folder goes while its marker is still held, so nobody else takes it for left over
  // half-way.
  dir_.remove();
  if (marker_ >= 0) ::close(marker_);
}

QStringList removeLeftOverWorkFolders(const QString& dataPath) {
  QStringList removed;
  const QStringList names = QDir(dataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : names) {
    if (!isWorkFolderName(name)) continue;
    const QString folder = dataPath + name;
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    const int fd = ::open(QFile::encodeName(folder + u'/' + workMarkerName).constData(),
                          O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    bool leftOver = false;
    if (fd >= 0) {
      leftOver = lockMarker(fd);
    } else if (errno == ENOENT) {
      leftOver = QDateTime::currentSecsSinceEpoch() - qint64(info.st_mtime) > kMarkerlessSeconds;
    }
    // Removed under the marker's lock, so no job takes the folder meanwhile.
    if (leftOver && QDir(folder).removeRecursively()) removed << name;
    if (fd >= 0) ::close(fd);
  }
  return removed;
}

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
