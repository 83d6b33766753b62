#include "common/company_use.h"

#include "common/companies_list.h"
#include "common/system_error_text.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenfo {

namespace {

// Company codes are two letters: one byte for each pair, from byte 0.
constexpr int kCodeBytes = 26 * 26;

int companyByte(const QString& code) {
  const QString upper = code.toUpper();
  if (upper.size() == 2 && upper[0] >= u'A' && upper[0] <= u'Z' && upper[1] >= u'A' && upper[1] <= u'Z')
    return (upper[0].unicode() - u'A') * 26 + (upper[1].unicode() - u'A');
  // No code of the program's is anything else; such a code still gets a byte of its own range.
  return int(qHash(upper) % kCodeBytes);
}

QString codeOfByte(int byte) {
  return QString(QChar(u'A' + byte / 26)) + QChar(u'A' + byte % 26);
}

// The process's description of the lock file and the company it marks in use there.
struct Mark {
  QString dataPath;
  int fd = -1;
  pid_t pid = 0;
  std::optional<int> byte;
};
Mark mark;

QString lockFileFailure(const QString& dataPath, const QString& why) {
  return QStringLiteral("Non è possibile usare il file ") + companyUseFileName(dataPath) +
         QStringLiteral(", che segna le aziende in uso sulle postazioni: ") + why + u'.';
}

QString lockFileFailure(const QString& dataPath, int error) { return lockFileFailure(dataPath, systemErrorText(error)); }

// The lock file opened for its locks, made when it is missing; -1 with the reason when it cannot
// be. Never through a link, nor anything but a plain file: a lock held on anything else would
// keep no other workstation out, and a file made through a link would land outside the folder.
int openLockFile(const QString& dataPath, QString& reason) {
  const QByteArray path = QFile::encodeName(companyUseFileName(dataPath));
  // O_NOFOLLOW refuses a link at the path, a dangling one included, so nothing is made through it.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    reason = lockFileFailure(dataPath, errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    reason = lockFileFailure(dataPath, QStringLiteral("non è un file ordinario"));
    return -1;
  }
  return fd;
}

// Nothing while `fd` is still the lock file at its path; otherwise the reason: the file was
// deleted or replaced while this workstation held locks on it, which nobody opening it now sees.
[[nodiscard]] std::optional<QString> lockFileMoved(int fd, const QString& dataPath) {
  struct stat held {}, there {};
  if (::fstat(fd, &held) == 0 && ::lstat(QFile::encodeName(companyUseFileName(dataPath)).constData(), &there) == 0 &&
      held.st_dev == there.st_dev && held.st_ino == there.st_ino)
    return std::nullopt;
  return lockFileFailure(dataPath, QStringLiteral("è stato cancellato o sostituito mentre il programma era in uso, e "
                                                  "le aziende aperte sulle postazioni non si possono più riconoscere. "
                                                  "Chiudere il programma su tutte le postazioni e riavviarlo"));
}

// A description inherited from the parent is the parent's: the child leaves it (closing its copy
// releases nothing) and opens its own.
void forgetInheritedMark() {
  if (mark.fd < 0 || mark.pid == ::getpid()) return;
  ::close(mark.fd);
  mark = Mark{};
}

bool setLock(int fd, short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The lock of another description over [start, start + length) that would keep `type` from
// being taken, when there is one.
[[nodiscard]] std::optional<struct flock> lockInTheWay(int fd, short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return std::nullopt;
  return lock;
}

QString heldElsewhereReason(const QString& dataPath, int fd, off_t start, off_t length) {
  const std::optional<struct flock> held = lockInTheWay(fd, F_WRLCK, start, length);
  if (!held) return QStringLiteral("Un'altra postazione sta usando le aziende: riprovare.");
  const QString company = QStringLiteral("L'azienda ") + companyCalled(dataPath, codeOfByte(int(held->l_start)));
  if (held->l_type == F_WRLCK)
    return company + QStringLiteral(" è in uso esclusivo su un'altra postazione, che ne sta ripristinando gli archivi "
                                    "o ricostruendo gli indici. Riprovare al termine dell'operazione.");
  return company + QStringLiteral(" è aperta su un'altra postazione. Chiuderla su tutte le altre postazioni e "
                                  "riprovare.");
}

} // namespace

QString companyUseFileName(const QString& dataPath) { return dataPath + QStringLiteral(".aziende-in-uso"); }

std::optional<QString> markCompanyInUse(const QString& dataPath, const QString& code) {
  forgetInheritedMark();
  if (mark.fd >= 0 && mark.dataPath != dataPath) unmarkCompanyInUse();
  if (mark.fd < 0) {
    QString reason;
    const int fd = openLockFile(dataPath, reason);
    if (fd < 0) return reason;
    mark = {dataPath, fd, ::getpid(), std::nullopt};
  } else if (std::optional<QString> moved = lockFileMoved(mark.fd, dataPath)) {
    return moved;
  }
  const int byte = companyByte(code);
  if (mark.byte == byte) return std::nullopt;
  if (!setLock(mark.fd, F_RDLCK, byte, 1)) {
    const int error = errno;
    if (error != EAGAIN && error != EACCES) return lockFileFailure(dataPath, error);
    const std::optional<struct flock> held = lockInTheWay(mark.fd, F_RDLCK, byte, 1);
    return QStringLiteral("L'azienda ") + companyCalled(dataPath, code.toUpper()) +
           (held ? QStringLiteral(" è in uso esclusivo su un'altra postazione, che ne sta ripristinando gli archivi o "
                                  "ricostruendo gli indici. Riprovare al termine dell'operazione.")
                 : QStringLiteral(" non può essere aperta ora: riprovare."));
  }
  if (mark.byte) setLock(mark.fd, F_UNLCK, *mark.byte, 1);
  mark.byte = byte;
  return std::nullopt;
}

void unmarkCompanyInUse() {
  forgetInheritedMark();
  if (mark.fd >= 0) ::close(mark.fd);
  mark = Mark{};
}

CompaniesTaken::CompaniesTaken(const QString& dataPath, const CompanySet& companies) {
  forgetInheritedMark();
  if (mark.fd >= 0 && mark.dataPath == dataPath) {
    fd_ = mark.fd;
    if ((refusal_ = lockFileMoved(fd_, dataPath))) return;
  } else {
    QString reason;
    fd_ = openLockFile(dataPath, reason);
    ownFd_ = true;
    if (fd_ < 0) {
      refusal_ = reason;
      return;
    }
  }
  if (companies.every) {
    if (setLock(fd_, F_WRLCK, 0, kCodeBytes)) {
      bytes_ = {-1};
      return;
    }
    refusal_ = heldElsewhereReason(dataPath, fd_, 0, kCodeBytes);
    return;
  }
  QList<int> wanted;
  for (const QString& code : companies.codes) wanted << companyByte(code);
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  for (int byte : wanted) {
    if (!setLock(fd_, F_WRLCK, byte, 1)) {
      refusal_ = heldElsewhereReason(dataPath, fd_, byte, 1);
      giveBack();
      return;
    }
    bytes_ << byte;
  }
}

CompaniesTaken::~CompaniesTaken() {
  giveBack();
  if (ownFd_ && fd_ >= 0) ::close(fd_);
}

void CompaniesTaken::giveBack() {
  // The workstation's own company goes back to shared first, so that at no moment another
  // workstation finds it free to take.
  const int own = fd_ == mark.fd && mark.byte ? *mark.byte : -1;
  const auto release = [&](int from, int to) {
    if (own >= 0 && own >= from && own < to) {
      setLock(fd_, F_RDLCK, own, 1);
      if (own > from) setLock(fd_, F_UNLCK, from, own - from);
      if (own + 1 < to) setLock(fd_, F_UNLCK, own + 1, to - own - 1);
    } else {
      setLock(fd_, F_UNLCK, from, to - from);
    }
  };
  for (int byte : bytes_) {
    if (byte < 0)
      release(0, kCodeBytes);
    else
      release(byte, byte + 1);
  }
  bytes_.clear();
}

} // namespace zenfo
