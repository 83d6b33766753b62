#include "common/share_probe.h"

#include "common/mount_table.h"
#include "platform/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace zenfo {

namespace {

Seam<MountTableReader> mountTableReader;

struct Mount {
  QString point;
  QString kind;     // "ext4", "nfs4", "cifs", "fuse.sshfs", "fuse"
  QString source;
  QStringList options; // the mount's and the file system's together
};

// The mount holding `path`: the last listed among those whose point is the longest leading
// part of it (a later mount over the same point hides an earlier one).
[[nodiscard]] std::optional<Mount> mountHolding(const QString& table, const QString& path) {
  std::optional<Mount> found;
  for (const QString& line : table.split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList fields = line.split(u' ');
    const qsizetype separator = fields.indexOf(QStringLiteral("-"));
    if (separator < 6 || separator + 2 >= fields.size()) continue;
    const QString point = unescapedMountPath(fields[4]);
    const bool holds = path == point || point == QStringLiteral("/") ||
                       path.startsWith(point.endsWith(u'/') ? point : point + u'/');
    if (!holds || (found && found->point.size() > point.size())) continue;
    Mount mount{point, fields[separator + 1], fields.value(separator + 2), fields[5].split(u',')};
    mount.options += fields.value(separator + 3).split(u',');
    found = mount;
  }
  return found;
}

bool hasOption(const Mount& mount, const QString& option) {
  for (const QString& given : mount.options)
    if (given == option || given.startsWith(option + u'=')) return true;
  return false;
}

// A FUSE file system shows as "fuse", or as "fuse." and a subtype its mounter may name at will
// (sshfs mounted with "-o subtype=..." shows whatever it was given): the kind says nothing of
// where the files are, and the kernel keeps the locks of a FUSE mount inside that mount.
bool isFuse(const QString& kind) { return kind == QStringLiteral("fuse") || kind.startsWith(QStringLiteral("fuse.")); }

[[nodiscard]] std::optional<QString> mountFault(const Mount& mount) {
  const QString kind = mount.kind;
  if (kind == QStringLiteral("fuse.sshfs") || kind == QStringLiteral("sshfs") ||
      mount.source.startsWith(QStringLiteral("sshfs#")))
    return QStringLiteral("è su una condivisione sshfs, i cui blocchi dei record valgono solo sulla postazione "
                          "che li prende");
  if (isFuse(kind))
    return QStringLiteral("è su un file system FUSE (") + kind +
           QStringLiteral("), che può essere una condivisione i cui blocchi dei record valgono solo sulla "
                          "postazione che li prende");
  if (kind.startsWith(QStringLiteral("nfs"))) {
    if (hasOption(mount, QStringLiteral("nolock")))
      return QStringLiteral("è su una condivisione NFS montata senza il servizio dei blocchi (nolock)");
    for (const QString& given : mount.options)
      if (given == QStringLiteral("local_lock=all") || given == QStringLiteral("local_lock=posix"))
        return QStringLiteral("è su una condivisione NFS i cui blocchi restano sulla postazione (") + given +
               QStringLiteral(")");
  }
  if ((kind == QStringLiteral("cifs") || kind == QStringLiteral("smb3")) && hasOption(mount, QStringLiteral("nobrl")))
    return QStringLiteral("è su una condivisione SMB montata senza i blocchi dei record (nobrl)");
  return std::nullopt;
}

// A lock taken on a scratch file through `folder` must be seen by a second opening of the file
// through the folder's own path: two openings of one file hold their locks against each other,
// as two workstations' do. A folder where the scratch file cannot be made is not judged here.
bool locksSeen(const QString& folder, const QString& ownPath) {
  const QString name = QStringLiteral(".prova-blocchi-%1").arg(::getpid());
  const QByteArray first = QFile::encodeName(QDir(folder).filePath(name));
  const QByteArray second = QFile::encodeName(QDir(ownPath).filePath(name));
  const int taker = ::open(first.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (taker < 0) return true;
  bool seen = true;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  if (::fcntl(taker, F_OFD_SETLK, &lock) == 0) {
    const int looker = ::open(second.constData(), O_RDWR | O_CLOEXEC);
    if (looker >= 0) {
      struct flock probe {};
      probe.l_type = F_WRLCK;
      probe.l_whence = SEEK_SET;
      probe.l_start = 0;
      probe.l_len = 1;
      seen = ::fcntl(looker, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
      ::close(looker);
    }
  }
  ::close(taker);
  ::unlink(first.constData());
  return seen;
}

} // namespace

MountTableReader setMountTableReader(MountTableReader reader) { return mountTableReader.set(std::move(reader)); }

std::optional<QString> unsafeShareReason(const QString& folder) {
  const QFileInfo info(folder);
  const QString ownPath = info.canonicalFilePath();
  if (ownPath.isEmpty()) return std::nullopt;
  const QString table = mountTableReader ? mountTableReader.get()() : systemMountTable();
  std::optional<QString> fault;
  if (const std::optional<Mount> mount = mountHolding(table, ownPath)) fault = mountFault(*mount);
  if (!fault && !locksSeen(folder, ownPath))
    fault = QStringLiteral("è su una condivisione che non fa vedere i blocchi dei record a un secondo accesso allo "
                           "stesso file");
  if (!fault) return std::nullopt;
  return QStringLiteral("La cartella dei dati ") + QDir::toNativeSeparators(folder) + QStringLiteral(" ") + *fault +
         QStringLiteral(": le registrazioni fatte insieme da più postazioni andrebbero perse senza avviso. "
                        "Usare una cartella su un disco locale, su una condivisione SMB o su una condivisione "
                        "NFS con il servizio dei blocchi attivo. Il programma verrà chiuso.");
}

} // namespace zenfo
