#include "common/typed_path.h"

#include "common/message.h"
#include "common/mount_table.h"
#include "common/whole_file.h"
#include "platform/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <utility>

#include <cerrno>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenfo {

namespace {

Seam<PathFactsSource> pathFacts;

PathFacts currentPathFacts() { return pathFacts ? pathFacts.get()() : systemPathFacts(); }

// The field `index` of every line of `table` whose fields are split by blanks or tabs, but lines
// that are blank or comments, when it is a full path.
QStringList tablePaths(const QString& table, int index) {
  QStringList paths;
  for (const QString& line : table.split(u'\n')) {
    const QString kept = line.trimmed();
    if (kept.isEmpty() || kept.startsWith(u'#')) continue;
    const QStringList fields = kept.simplified().split(u' ');
    if (fields.size() <= index || !fields[index].startsWith(u'/')) continue;
    paths.append(QDir::cleanPath(unescapedMountPath(fields[index])));
  }
  return paths;
}

bool folderHolds(const QString& folder, const QString& path) {
  return path == folder || folder == QLatin1String("/") || path.startsWith(folder + u'/');
}

// `path` with every link in it followed, a link whose target is missing too: what is written
// through a link on the desktop lands on the drive it points to. What is missing is kept as
// spelled; a loop of links is left where it stands.
QString linksFollowed(const QString& path) {
  QStringList left = path.split(u'/', Qt::SkipEmptyParts);
  QString done;
  int links = 0;
  while (!left.isEmpty()) {
    const QString part = left.takeFirst();
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      done = done.left(std::max<qsizetype>(done.lastIndexOf(u'/'), 0));
      continue;
    }
    const QString next = done + u'/' + part;
    struct stat seen {};
    if (links < 40 && ::lstat(QFile::encodeName(next).constData(), &seen) == 0 && S_ISLNK(seen.st_mode)) {
      QByteArray target(PATH_MAX, '\0');
      const ssize_t size = ::readlink(QFile::encodeName(next).constData(), target.data(), target.size());
      if (size > 0) {
        ++links;
        target.truncate(size);
        const QString to = QFile::decodeName(target);
        if (to.startsWith(u'/')) done.clear();
        left = to.split(u'/', Qt::SkipEmptyParts) + left;
        continue;
      }
    }
    done = next;
  }
  return done.isEmpty() ? QStringLiteral("/") : done;
}

// The folder of a drive the fstab lists and the system has not mounted that `path` lies on;
// empty when its drive is there. The deepest folder of the tables holding it is its drive's.
// Without a mount table nothing is said of drives.
QString unmountedDriveOf(const QString& path, const DriveTables& drives) {
  if (drives.mounted.isEmpty()) return {};
  QString deepest;
  bool mounted = true;
  for (const QStringList* table : {&drives.listed, &drives.mounted})
    for (const QString& folder : *table) {
      if (!folderHolds(folder, path)) continue;
      if (folder.size() > deepest.size()) {
        deepest = folder;
        mounted = table == &drives.mounted;
      } else if (folder == deepest && table == &drives.mounted) {
        mounted = true;
      }
    }
  return mounted ? QString() : deepest;
}

// The nearest of `folder` and the folders above it that stands.
QString standingPartOf(QString folder) {
  while (!QFileInfo::exists(folder)) {
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent == folder) break;
    folder = parent;
  }
  return folder;
}

// The folder of a removable drive the desktop's automounter has not mounted that `folder`, which
// is missing, lies in: the automounter makes a drive's folder right under one of `automount` when
// the drive is plugged in and takes it away when the drive is taken out, so a missing folder there
// is a drive not connected (whatever may be written in the folder above: it is root's).
QString automountedDriveOf(const QString& folder, const QStringList& automount) {
  for (const QString& root : automount) {
    if (root.isEmpty() || folder == root || !folderHolds(root, folder)) continue;
    const QString drive = root + u'/' + folder.mid(root.size() + 1).section(u'/', 0, 0);
    if (!QFileInfo::exists(drive)) return drive;
  }
  return {};
}

// The share a path names the Windows way (`\\server\share`, `//server/share`) or as an address
// (`smb://server/share`), as typed; empty for any other path.
QString networkShareOf(const QString& typed) {
  static const QRegularExpression share(
      QStringLiteral(R"(^(?:[\\/]{2}|[A-Za-z][A-Za-z0-9+.\-]*://)[^\\/]+(?:[\\/][^\\/]+)?)"));
  const QRegularExpressionMatch match = share.match(typed);
  return match.hasMatch() ? match.captured(0) : QString();
}

// `typed` with a leading "~" or "~user" put as that home folder; a user the system does not know
// leaves the text as typed, as a shell does.
QString withHomeFolder(const QString& typed, const PathFacts& facts) {
  if (!typed.startsWith(u'~')) return typed;
  const qsizetype end = typed.indexOf(u'/');
  const QString user = typed.mid(1, end < 0 ? -1 : end - 1);
  const QString home = user.isEmpty() ? QDir::homePath() : facts.homeOf ? facts.homeOf(user) : QString();
  if (home.isEmpty()) return typed;
  return end < 0 ? home : home + typed.mid(end);
}

// The name of the user the program runs as, empty when the system does not say.
QString currentUserName() {
  const struct passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_name ? QFile::decodeName(entry->pw_name) : QString();
}

} // namespace

DriveTables driveTablesFrom(const QString& mountInfo, const QString& fstab) {
  return {tablePaths(mountInfo, 4), tablePaths(fstab, 1)};
}

PathFacts systemPathFacts() {
  const QString user = currentUserName();
  QStringList automount;
  if (!user.isEmpty()) automount = {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
  return {driveTablesFrom(systemMountTable(), systemFstab()),
          [](const QString& folder) {
            return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 ? 0 : errno;
          },
          automount,
          [user](const QString& name) -> QString {
            if (name == user) return QDir::homePath();
            struct passwd entry {};
            struct passwd* found = nullptr;
            QByteArray room(16384, '\0');
            if (::getpwnam_r(QFile::encodeName(name).constData(), &entry, room.data(), room.size(), &found) != 0 ||
                !found || !found->pw_dir)
              return {};
            return QFile::decodeName(found->pw_dir);
          }};
}

TypedPath judgeTypedPath(const QString& typed, const QString& base, const PathFacts& facts) {
  // A drive letter, with or without a separator after it: nothing on this system is named so.
  static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
  if (driveLetter.match(typed).hasMatch()) return {TypedPath::DriveLetter, typed, typed.left(2).toUpper()};
  if (const QString share = networkShareOf(typed); !share.isEmpty()) return {TypedPath::NetworkPath, typed, share};
  const QString path = QDir::cleanPath(QDir(base).absoluteFilePath(withHomeFolder(typed, facts)));
  const QString folder = linksFollowed(QFileInfo(path).absolutePath());
  // Nothing is written under the folder of a drive that is not there, not even where its empty
  // folder stands.
  if (const QString drive = unmountedDriveOf(folder, facts.drives); !drive.isEmpty())
    return {TypedPath::DriveMissing, path, drive};
  const QString standing = standingPartOf(folder);
  // A file where a folder should be is the save's to tell, with the system's reason.
  if (standing == folder || !QFileInfo(standing).isDir()) return {TypedPath::Ready, path, {}};
  if (const QString drive = automountedDriveOf(folder, facts.automountFolders); !drive.isEmpty())
    return {TypedPath::DriveMissing, path, drive};
  const QString made = folder + u'/' + QFileInfo(path).fileName();
  if (const int refusal = facts.folderRefusal ? facts.folderRefusal(standing) : 0)
    return {TypedPath::FolderClosed, made, folder, refusal};
  return {TypedPath::FolderMissing, made, folder};
}

namespace {

// The refusal of a path no file can be written to or read from, headed `notDone`; nothing when
// the path may be used.
[[nodiscard]] std::optional<QString> refusalOf(const TypedPath& where, const QString& notDone) {
  QString why;
  switch (where.kind) {
    case TypedPath::Ready:
    case TypedPath::FolderMissing: return std::nullopt;
    case TypedPath::FolderClosed: why = folderMakeFailure(where.folder, where.error); break;
    case TypedPath::DriveLetter:
      why = QStringLiteral("L'unità %1 non c'è su questo computer. Indicare il percorso completo di una cartella (per "
                           "esempio ~/Backup) e ripetere l'operazione.")
                .arg(where.folder);
      break;
    case TypedPath::DriveMissing:
      why = QStringLiteral("La cartella %1 non c'è: l'unità su cui si trova non è collegata. Collegare l'unità e "
                           "ripetere l'operazione.")
                .arg(QDir::toNativeSeparators(QFileInfo(where.path).absolutePath()));
      break;
    case TypedPath::NetworkPath:
      why = QStringLiteral("%1 è un percorso di rete: su questo computer una cartella condivisa si raggiunge dalla "
                           "cartella su cui è montata. Indicare il percorso completo di quella cartella (per esempio "
                           "/mnt/archivi) e ripetere l'operazione.")
                .arg(where.folder);
      break;
  }
  return notDone + u'\n' + why;
}

} // namespace

std::optional<QString> confirmTypedPath(const QString& typed, const QString& notDone, const QString& title) {
  const TypedPath where = judgeTypedPath(typed, QDir::homePath(), currentPathFacts());
  if (const std::optional<QString> refusal = refusalOf(where, notDone)) {
    ShowMessage(*refusal, 48, title);
    return std::nullopt;
  }
  if (where.kind == TypedPath::FolderMissing &&
      ShowMessage(QStringLiteral("La cartella %1 non esiste: crearla?").arg(QDir::toNativeSeparators(where.folder)), 36,
                  title) != AnswerYes)
    return std::nullopt;
  return where.path;
}

std::optional<QString> typedPathToRead(const QString& typed, const QString& notDone, const QString& title) {
  const TypedPath where = judgeTypedPath(typed, QDir::homePath(), currentPathFacts());
  // A folder the operator may not make is no reason not to look for a file: it is not there.
  if (where.kind == TypedPath::FolderClosed) return where.path;
  if (const std::optional<QString> refusal = refusalOf(where, notDone)) {
    ShowMessage(*refusal, 48, title);
    return std::nullopt;
  }
  return where.path;
}

void tellSavedFile(const QString& said, const QString& path, const QString& notice, const QString& title) {
  ShowMessage(said + u' ' + QDir::toNativeSeparators(path) + (notice.isEmpty() ? QString() : u'\n' + notice),
              notice.isEmpty() ? 64 : 48, title);
}

bool saveAtTypedPath(const QString& typed, const TypedSave& words, const TypedPathWrite& write) {
  const std::optional<QString> path = confirmTypedPath(typed, words.refused, words.title);
  if (!path) return false;
  QString error;
  if (!write(*path, error)) {
    ShowMessage(words.failed + u' ' + QDir::toNativeSeparators(*path) + u'\n' + error, 48, words.failedTitle);
    return false;
  }
  tellSavedFile(words.saved, *path, error, words.title);
  return true;
}

PathFactsSource setPathFacts(PathFactsSource facts) { return pathFacts.set(std::move(facts)); }

} // namespace zenfo
