#include "common/whole_file.h"

#include "common/system_error_text.h"
#include "platform/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenfo {

namespace {

Seam<WholeFileWrite> wholeFileWrite;
Seam<WholeFileFault> wholeFileFault;

int injectedFault(WholeFileStep step, const QString& path) {
  return wholeFileFault ? wholeFileFault.get()(step, path) : 0;
}

QString whatToDoAfter(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Liberare spazio sul disco e ripetere l'operazione.");
    case EACCES:
    case EPERM:
    case EROFS:
      return QStringLiteral("Controllare che nella cartella si possa scrivere, o sceglierne un'altra, e ripetere "
                            "l'operazione.");
    default: break;
  }
  return QStringLiteral("Controllare il disco e ripetere l'operazione.");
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
// one file system; with the permissions of the file it replaces. -1 with errno set when it
// cannot be made.
int makeStagedFile(const QString& path, QString& staged) {
  if (const int fault = injectedFault(WholeFileStep::Create, path)) {
    errno = fault;
    return -1;
  }
  struct stat replaced {};
  const bool replaces = ::stat(QFile::encodeName(path).constData(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    staged = path + u'.' + QString::number(QRandomGenerator::global()->generate(), 36);
    const int fd = ::open(QFile::encodeName(staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 && replaces && ::fchmod(fd, replaced.st_mode & 07777) != 0) {
      const int failure = errno;
      ::close(fd);
      ::unlink(QFile::encodeName(staged).constData());
      errno = failure;
      return -1;
    }
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The one way a staged file, open on `fd`, takes `path`'s place: its bytes synced, renamed, and
// its folder synced, each step's failure said with its reason. The descriptor is closed.
bool putStagedInPlace(int fd, const QString& staged, const QString& path, QString& error) {
  int failure = injectedFault(WholeFileStep::Sync, path);
  if (!failure && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && errno != EINTR && !failure) failure = errno;
  if (!failure && ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0)
    failure = errno;
  if (failure) {
    ::unlink(QFile::encodeName(staged).constData());
    error = fileWriteFailure(path, failure);
    return false;
  }
  // Until its folder is synced a power cut may undo the rename: the file is not saved before.
  failure = injectedFault(WholeFileStep::FolderSync, path);
  if (!failure) failure = syncFailure(QFileInfo(path).absolutePath());
  if (failure) {
    error = fileWriteFailure(path, failure);
    return false;
  }
  return true;
}

} // namespace

WholeFileWrite setWholeFileWrite(WholeFileWrite write) { return wholeFileWrite.set(std::move(write)); }
WholeFileFault setWholeFileFault(WholeFileFault fault) { return wholeFileFault.set(std::move(fault)); }

QString fileWriteFailure(const QString& path) {
  return QStringLiteral("Impossibile scrivere il file %1").arg(QDir::toNativeSeparators(path));
}

QString fileWriteFailure(const QString& path, int error) {
  if (error == 0) return fileWriteFailure(path);
  return fileWriteFailure(path) + QStringLiteral(": ") + systemErrorText(error) + QStringLiteral(". ") +
         whatToDoAfter(error);
}

// The system's own words would reach the operator in English: every failure is told by what
// could not be done, where, why and what to do.
bool saveWholeFileFrom(const QString& path, const WholeFileContent& content, QString& error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("Impossibile creare la cartella %1").arg(QDir::toNativeSeparators(folder));
    return false;
  }
  QString staged;
  const int fd = makeStagedFile(path, staged);
  if (fd < 0) {
    error = fileWriteFailure(path, errno);
    return false;
  }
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
    ::unlink(QFile::encodeName(staged).constData());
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

bool placeStagedFile(const QString& staged, const QString& path, QString& error) {
  const int fd = ::open(QFile::encodeName(staged).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int failure = errno;
    ::unlink(QFile::encodeName(staged).constData());
    error = fileWriteFailure(path, failure);
    return false;
  }
  return putStagedInPlace(fd, staged, path, error);
}

int syncFailure(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int failure = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return failure;
}

} // namespace zenfo
