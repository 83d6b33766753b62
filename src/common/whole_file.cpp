#include "common/whole_file.h"

#include "common/globals.h"
#include "common/system_error_text.h"
#include "common/typed_text.h"
#include "platform/seam.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenfo {

namespace {

Seam<WholeFileWrite> wholeFileWrite;
Seam<WholeFileFault> wholeFileFault;
Seam<SyncFault> syncFault;

int injectedFault(WholeFileStep step, const QString& path) {
  return wholeFileFault ? wholeFileFault.get()(step, path) : 0;
}

// The data folder and the folders under it are the program's own (Temp, where a print without a
// printer goes, among them): the operator did not choose them, and is not told to choose another.
bool chosenByOperator(const QString& path) {
  if (DataPath.isEmpty()) return true;
  const QString data = QDir::cleanPath(QFileInfo(DataPath).absoluteFilePath());
  const QString where = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return where != data && !where.startsWith(data + u'/');
}

// `failure`, then why and what to do.
QString withReason(const QString& failure, const QString& path, int error, bool saved = false) {
  if (error == 0) return failure;
  // A file that stands saved is not to be saved again.
  const FailedAccess access{.kind = FailedAccess::Writing,
                            .chosen = chosenByOperator(path),
                            .repeat = saved ? QString() : QStringLiteral("l'operazione")};
  return failure + QStringLiteral(": ") + systemErrorText(error) + QStringLiteral(". ") + whatToDoAfter(error, access);
}

// What the operator reads of a step that failed on `path` with the system's error number: every
// step has its words, which the compiler holds to (no default).
QString stepFailure(WholeFileStep step, const QString& path, int error) {
  switch (step) {
    case WholeFileStep::Folder: return folderMakeFailure(QFileInfo(path).absolutePath(), error);
    case WholeFileStep::Create:
    case WholeFileStep::Sync: return fileWriteFailure(path, error);
    case WholeFileStep::FolderSync:
      // The new file already stands whole under its name: only the disk's word on it is missing.
      return withReason(QStringLiteral("Il file %1 è stato salvato, ma il disco non ha confermato di averlo "
                                       "registrato")
                            .arg(QDir::toNativeSeparators(path)),
                        path, error, true);
  }
  return fileWriteFailure(path, error);
}

// Makes `folder` and those above it that are missing, as mkpath does, keeping the system's error
// number of the one that could not be made: 0 once it stands. `made` receives the highest folder
// it made, so that a save that fails takes away what it made.
int makeFolder(const QString& folder, QString& made) {
  const QByteArray name = QFile::encodeName(folder);
  struct stat found {};
  if (::stat(name.constData(), &found) == 0) return S_ISDIR(found.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const QString parent = QFileInfo(folder).absolutePath();
  if (parent != folder)
    if (const int failure = makeFolder(parent, made)) return failure;
  if (::mkdir(name.constData(), 0777) == 0) {
    if (made.isEmpty()) made = folder;
    return 0;
  }
  const int failure = errno;
  // Another process made it meanwhile.
  if (failure == EEXIST && ::stat(name.constData(), &found) == 0 && S_ISDIR(found.st_mode)) return 0;
  return failure;
}

// The folders a failed save made for `path`, from its own up to `made`, while they hold nothing.
void removeFoldersMade(const QString& path, const QString& made) {
  if (made.isEmpty()) return;
  for (QString folder = QFileInfo(path).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
    if (::rmdir(QFile::encodeName(folder).constData()) != 0 && errno != ENOENT) return;
    if (folder == made || !folder.startsWith(made + u'/')) return;
  }
}

// A staged file's name: the target's, a word the operator can tell, and a tag of a fixed shape
// that proves the name the program's own: a random part and a check over the target's name and
// that random part. "parziale" is an ordinary word, and an operator's "Bilancio.parziale-bozza.ods"
// must never read as a leftover: a name is the program's only when its tag is exactly so long,
// of these letters, and its check agrees. The content cannot carry the proof (the staged file
// becomes the target byte for byte) and a file's extended attributes are lost on the drives and
// shares operators save to, so the proof is in the name.
constexpr QLatin1String kStagedMark(".parziale-");
constexpr QLatin1String kTagLetters("abcdefghijklmnopqrstuvwxyz234567"); // 5 bits each
constexpr qsizetype kTagRandom = 12;                                     // 60 random bits
constexpr qsizetype kTagCheck = 4;                                       // 20 bits of check
constexpr qsizetype kTagSize = kTagRandom + kTagCheck;

// The check letters of a tag's random part for the target named `target` (its file name alone, so
// that the check holds however its folder is reached).
QString tagCheck(const QString& target, QStringView random) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(target.toUtf8());
  hash.addData(QByteArrayView("\0", 1));
  hash.addData(random.toUtf8());
  const QByteArray digest = hash.result();
  quint32 bits = (quint32(quint8(digest[0])) << 16) | (quint32(quint8(digest[1])) << 8) | quint8(digest[2]);
  QString check;
  for (qsizetype i = 0; i < kTagCheck; ++i, bits >>= 5) check += kTagLetters[bits & 31];
  return check;
}

// The staged file as a device that keeps the system's error number of its first failed write:
// the device's own error says only that a write failed, in the system's language.
class StagedFile : public QFile {
 public:
  int failure() const { return failure_; }
  void noteFailure() {
    if (!failure_) failure_ = errno ? errno : EIO;
  }

 protected:
  qint64 writeData(const char* data, qint64 size) override {
    errno = 0;
    const qint64 written = QFile::writeData(data, size);
    if (written != size) noteFailure();
    return written;
  }

 private:
  int failure_ = 0;
};

// Made at once under a name nobody else has, beside `path` so that the last step is a rename on
// one file system; with the permissions of the file it replaces, and locked until it is renamed,
// so that no other save of that name takes it for a leftover. -1 with errno set when it cannot
// be made.
int makeStagedFile(const QString& path, QString& staged) {
  if (const int fault = injectedFault(WholeFileStep::Create, path)) {
    errno = fault;
    return -1;
  }
  struct stat replaced {};
  const bool replaces = ::stat(QFile::encodeName(path).constData(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    staged = stagedNameFor(path);
    const QByteArray name = QFile::encodeName(staged);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno != EEXIST) return -1;
      continue;
    }
    // A sweep may have taken the file in the moment before the lock: then it is gone from its
    // name, and another name is tried.
    struct stat made {}, named {};
    int failure = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
    const bool ours = !failure && ::fstat(fd, &made) == 0 && ::stat(name.constData(), &named) == 0 &&
                      made.st_ino == named.st_ino && made.st_dev == named.st_dev;
    if (ours && replaces && ::fchmod(fd, replaced.st_mode & 07777) != 0) failure = errno;
    if (ours && !failure) return fd;
    ::close(fd);
    if (ours || failure) {
      ::unlink(name.constData());
      errno = failure ? failure : EIO;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

// The one way a staged file, open on `fd`, takes `path`'s place: its bytes synced, renamed, and
// its folder synced, each step's failure said with its reason. The descriptor, which holds the
// staged file's lock, is closed after the rename. Once renamed the file stands whole under its
// name: a failure after that is a notice in `error`, with true.
bool putStagedInPlace(int fd, const StagedTarget& staged, const QString& path, QString& error) {
  int failure = injectedFault(WholeFileStep::Sync, path);
  if (!failure && ::fsync(fd) != 0) failure = errno;
  if (!failure && ::rename(QFile::encodeName(staged.name).constData(), QFile::encodeName(path).constData()) != 0)
    failure = errno;
  if (failure) {
    ::close(fd);
    dropStagedFile(staged, path);
    error = stepFailure(WholeFileStep::Sync, path, failure);
    return false;
  }
  // Until its folder is synced a power cut may undo the rename.
  failure = ::close(fd) != 0 && errno != EINTR ? errno : 0;
  if (!failure) failure = injectedFault(WholeFileStep::FolderSync, path);
  if (!failure) failure = syncFailure(QFileInfo(path).absolutePath());
  error = failure ? stepFailure(WholeFileStep::FolderSync, path, failure) : QString();
  return true;
}

} // namespace

WholeFileWrite setWholeFileWrite(WholeFileWrite write) { return wholeFileWrite.set(std::move(write)); }
WholeFileFault setWholeFileFault(WholeFileFault fault) { return wholeFileFault.set(std::move(fault)); }
SyncFault setSyncFault(SyncFault fault) { return syncFault.set(std::move(fault)); }

QString fileWriteFailure(const QString& path) {
  return QStringLiteral("Impossibile scrivere il file %1").arg(QDir::toNativeSeparators(path));
}

QString folderMakeFailure(const QString& folder, int error) {
  return withReason(QStringLiteral("Impossibile creare la cartella %1").arg(QDir::toNativeSeparators(folder)), folder,
                    error);
}

QString fileWriteFailure(const QString& path, int error) {
  return withReason(fileWriteFailure(path), path, error);
}

int stageFileFor(const QString& path, StagedTarget& staged, QString& error) {
  staged = {};
  if (!makeFolderFor(path, staged.madeFolder, error)) return -1;
  sweepStagedFiles(QFileInfo(path).absolutePath());
  const int fd = makeStagedFile(path, staged.name);
  if (fd < 0) {
    const int failure = errno;
    staged.name.clear();
    dropStagedFile(std::exchange(staged, StagedTarget()), path);
    error = stepFailure(WholeFileStep::Create, path, failure);
  }
  return fd;
}

void dropStagedFile(const StagedTarget& staged, const QString& path) {
  if (!staged.name.isEmpty()) ::unlink(QFile::encodeName(staged.name).constData());
  removeFoldersMade(path, staged.madeFolder);
}

bool makeFolderFor(const QString& path, QString& made, QString& error) {
  made.clear();
  const QString folder = QFileInfo(path).absolutePath();
  if (QFileInfo(folder).isDir()) return true;
  int failure = injectedFault(WholeFileStep::Folder, path);
  if (!failure) failure = makeFolder(folder, made);
  if (!failure) return true;
  removeFoldersMade(path, made);
  made.clear();
  error = stepFailure(WholeFileStep::Folder, path, failure);
  return false;
}

QString stagedNameFor(const QString& path) {
  QString random;
  quint64 bits = QRandomGenerator::global()->generate64();
  for (qsizetype i = 0; i < kTagRandom; ++i, bits >>= 5) random += kTagLetters[bits & 31];
  // A name the system takes whole (up to NAME_MAX bytes) may leave no room for the tag after it:
  // such a file is staged under its name's first characters, cut between whole characters. The
  // check is over the staged name itself, so a sweep proves it the program's own as any other.
  const QString name = QFileInfo(path).fileName();
  const qsizetype room = NAME_MAX - kStagedMark.size() - kTagSize;
  QString base = name;
  while (QFile::encodeName(base).size() > room && !base.isEmpty()) base = leftWhole(base, base.size() - 1);
  return path.left(path.size() - name.size()) + base + kStagedMark + random + tagCheck(base, random);
}

bool isStagedFileName(const QString& name) {
  const qsizetype mark = name.size() - kTagSize - kStagedMark.size();
  if (mark <= 0 || QStringView(name).sliced(mark, kStagedMark.size()) != kStagedMark) return false;
  const QStringView tag = QStringView(name).sliced(mark + kStagedMark.size());
  for (const QChar letter : tag)
    if (!kTagLetters.contains(letter)) return false;
  return tagCheck(name.left(mark), tag.first(kTagRandom)) == tag.sliced(kTagRandom);
}

namespace {

constexpr time_t kLeftOverAfterSeconds = 30 * 60;

bool sameStagedFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Removes `name`, a staged file's name, when what it names is a leftover: a plain file (not a
// link, a pipe or a device, which no save makes) of this user, that no live save holds locked; a
// file of another user is theirs to remove at their next save.
// Opened without following a link and without waiting: opening a pipe waits for a writer.
void removeLeftOver(const QByteArray& name) {
  struct stat seen {};
  // A staged file is made readable by its owner, or takes the mode of the file it replaces: one
  // its owner may not read was closed by hand, and is not taken for a leftover.
  if (::lstat(name.constData(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid() ||
      !(seen.st_mode & S_IRUSR))
    return;
  // A share that does not carry locks (SMB mounted with nobrl, NFS with nolock) grants this
  // workstation the lock of a file a colleague is writing: a staged file changed in the last
  // minutes may be a save under way there, and is left to a later sweep. A killed save's file
  // stops changing; the margin is wide for the clocks of a server and a workstation.
  if (std::abs(::time(nullptr) - seen.st_mtime) < kLeftOverAfterSeconds) return;
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return;
  struct stat opened {}, still {};
  // The name is taken only while it still names the file whose lock was granted.
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && sameStagedFile(opened, seen) &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &still) == 0 && sameStagedFile(still, opened))
    ::unlink(name.constData());
  ::close(fd);
}

} // namespace

// A save killed between staging and rename leaves its staged file beside the target, and every
// print has a name of its own: the next save into that folder removes the staged files there,
// and so does the next start in the folders the program writes in. A staged file a live save is
// writing is locked by it, and stays; a name that is not of the staged shape is the operator's.
void sweepStagedFiles(const QString& path) {
  const QDir folder(path);
  // Compared as spelled: a name filter would read the names' own brackets and stars as wildcards.
  for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
    if (isStagedFileName(name)) removeLeftOver(QFile::encodeName(folder.filePath(name)));
}

// The system's own words would reach the operator in English: every failure is told by what
// could not be done, where, why and what to do.
bool saveWholeFileFrom(const QString& path, const WholeFileContent& content, QString& error) {
  StagedTarget staged;
  const int fd = stageFileFor(path, staged, error);
  if (fd < 0) return false;
  StagedFile file;
  bool written = file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && content(file);
  if (written) {
    errno = 0;
    if (!file.flush()) file.noteFailure();
    written = file.failure() == 0 && file.error() == QFileDevice::NoError;
  }
  const int failure = file.failure();
  file.close();
  if (!written) {
    ::close(fd);
    dropStagedFile(staged, path);
    error = fileWriteFailure(path, failure);
    return false;
  }
  return putStagedInPlace(fd, staged, path, error);
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
  return saveWholeFileFrom(
      path,
      [&](QIODevice& file) {
        return (wholeFileWrite ? wholeFileWrite.get()(file, bytes) : file.write(bytes)) == bytes.size();
      },
      error);
}

bool placeStagedFile(const StagedTarget& staged, const QString& path, QString& error) {
  const int fd = ::open(QFile::encodeName(staged.name).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int failure = errno;
    dropStagedFile(staged, path);
    error = fileWriteFailure(path, failure);
    return false;
  }
  return putStagedInPlace(fd, staged, path, error);
}

int syncFailure(const QString& path) {
  if (syncFault)
    if (const int fault = syncFault.get()(path)) return fault;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int failure = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return failure;
}

} // namespace zenfo
