#include "common/typed_path.h"

#include "common/message.h"
#include "platform/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace zenfo {

namespace {

Seam<QStringList> mountPlaces;

QStringList driveMountPlaces() {
  if (!mountPlaces.get().isEmpty()) return mountPlaces.get();
  return {QStringLiteral("/media"), QStringLiteral("/mnt"), QStringLiteral("/run/media")};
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

// Whether `standing`, what stands of a missing folder, is where a drive should be mounted and is
// not: the mount place itself, or a folder of the same disk there that is empty or closed to the
// operator. A folder inside a mounted drive is on another disk than its mount place.
bool driveMissingAt(const QString& standing) {
  for (const QString& place : driveMountPlaces()) {
    if (standing == place) return true;
    if (!standing.startsWith(place + u'/')) continue;
    struct stat at {}, of {};
    if (::stat(QFile::encodeName(standing).constData(), &at) != 0 ||
        ::stat(QFile::encodeName(place).constData(), &of) != 0 || at.st_dev != of.st_dev)
      return false;
    return QDir(standing).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) ||
           ::access(QFile::encodeName(standing).constData(), W_OK) != 0;
  }
  return false;
}

} // namespace

TypedPath judgeTypedPath(const QString& typed, const QString& base) {
  // A drive letter, with or without a separator after it: nothing on this system is named so.
  static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
  if (driveLetter.match(typed).hasMatch()) return {TypedPath::DriveLetter, typed, typed.left(2).toUpper()};
  QString path = typed;
  if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/"))) path = QDir::homePath() + path.mid(1);
  path = QDir::cleanPath(QDir(base).absoluteFilePath(path));
  const QString folder = QFileInfo(path).absolutePath();
  const QString standing = standingPartOf(folder);
  // A file where a folder should be is the save's to tell, with the system's reason.
  if (standing == folder || !QFileInfo(standing).isDir()) return {TypedPath::Ready, path, {}};
  if (driveMissingAt(standing)) return {TypedPath::DriveMissing, path, standing};
  return {TypedPath::FolderMissing, path, folder};
}

std::optional<QString> confirmTypedPath(const QString& typed, const QString& notDone, const QString& title) {
  const TypedPath where = judgeTypedPath(typed, QDir::homePath());
  const auto refuse = [&](const QString& why) {
    ShowMessage(notDone + u'\n' + why, 48, title);
    return std::optional<QString>();
  };
  switch (where.kind) {
    case TypedPath::Ready: return where.path;
    case TypedPath::FolderMissing:
      if (ShowMessage(QStringLiteral("La cartella %1 non esiste: crearla?").arg(QDir::toNativeSeparators(where.folder)),
                      36, title) == AnswerYes)
        return where.path;
      return std::nullopt;
    case TypedPath::DriveLetter:
      return refuse(QStringLiteral("L'unità %1 non c'è su questo computer. Indicare il percorso completo di una "
                                   "cartella (per esempio ~/Backup) e ripetere l'operazione.")
                        .arg(where.folder));
    case TypedPath::DriveMissing:
      return refuse(QStringLiteral("La cartella %1 non c'è: l'unità su cui si trova non è collegata. Collegare l'unità "
                                   "e ripetere l'operazione.")
                        .arg(QDir::toNativeSeparators(QFileInfo(where.path).absolutePath())));
  }
  return std::nullopt;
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

QStringList setDriveMountPlaces(QStringList places) { return mountPlaces.set(std::move(places)); }

} // namespace zenfo
