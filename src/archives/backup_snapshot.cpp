#include "archives/backup_snapshot.h"

#include "archives/backup_archive.h"
#include "archives/backup_entry_limits.h"
#include "archives/program_file_names.h"
#include "common/records/data_files.h"
#include "isam/file_check.h"
#include "isam/isam.h"
#include "isam/snapshot.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace zenfo {

namespace {

// Busy files are tried again this many times, a moment apart, before the backup gives up.
constexpr int BusyAttempts = 3;

bool isExtension(const QString& name, const char* extension) {
  return name.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

// The copy `logical` (its database, journal and map in the work folder) written again without its
// free pages when it holds much more of them than pages in use: a file the engine emptied of many
// records keeps their room, which the backup need not carry. Ok when the copy needs nothing or was
// compacted; otherwise why not.
isam::Status compactIfTooFree(const QString& logical) {
  QFile database(logical + QStringLiteral(".ISD"));
  if (!database.open(QIODevice::ReadOnly)) return isam::IoError;
  const QByteArray header = database.read(100);
  database.close();
  const std::optional<isam::DeclaredPages> declared = isam::declaredPages(header.constData(), size_t(header.size()));
  if (!declared || !holdsTooMuchFreeRoom(*declared)) return isam::Ok;
  int32_t handle = 0;
  isam::Status status = datafiles::open(logical, handle);
  if (status != isam::Ok) return status;
  status = isam::compactFile(handle);
  const isam::Status closed = datafiles::close(handle);
  return status != isam::Ok ? status : closed;
}

// The status a copy's failed system call stands for: a full disk is said as such.
isam::Status copyFailureStatus(int error) {
  if (error == ENOSPC || error == EDQUOT) return isam::DiskFull;
  if (error == EMFILE || error == ENFILE) return isam::TooManyFiles;
  return isam::IoError;
}

// Copies the small file `from` (a map, a text file; none: an empty file) to the new file `to`.
// Ok, or the status of the read or write that failed.
isam::Status copySmallFile(const QString& from, const QString& to) {
  QByteArray bytes;
  if (!from.isEmpty()) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return source.exists() ? isam::Status(isam::IoError) : isam::Status(isam::FileMissing);
    bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) return isam::IoError;
  }
  const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return copyFailureStatus(errno);
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const isam::Status status = copyFailureStatus(written < 0 ? errno : EIO);
      ::close(fd);
      return status;
    }
    done += written;
  }
  return ::close(fd) == 0 ? isam::Status(isam::Ok) : copyFailureStatus(errno);
}

} // namespace

bool BackupSnapshot::copyGroup(const std::vector<const KeyedFile*>& group, const QString& into) {
  std::vector<int32_t> handles(group.size(), 0);
  std::vector<isam::HeldCopy> held;
  for (std::size_t i = 0; i < group.size(); ++i) {
    const isam::Status opened = group[i]->isd.isEmpty() ? isam::Status(isam::FileMissing)
                                                   : datafiles::open(group[i]->logical, handles[i]);
    if (opened != isam::Ok) {
      // The open's failure is the one told: those opened before it are let go.
      for (int32_t& handle : handles) datafiles::closeWhenFree(handle);
      fail(group[i]->isd.isEmpty() ? group[i]->logical : group[i]->isd, opened);
      return false;
    }
    held.push_back({handles[i], QFile::encodeName(into + QFileInfo(group[i]->isd).fileName()).toStdString()});
  }
  isam::Status status = isam::Ok;
  std::size_t failed = 0;
  for (int attempt = 1; attempt <= BusyAttempts; ++attempt) {
    status = isam::copyAsOneState(held, failed);
    if (status != isam::Busy) break;
    for (const isam::HeldCopy& copy : held) QFile::remove(QFile::decodeName(copy.target.c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Every handle is closed; one that does not close fails the group when the copy did not.
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const isam::Status closed = datafiles::close(handles[i]);
    if (status == isam::Ok && closed != isam::Ok) {
      status = closed;
      failed = i;
    }
  }
  if (status == isam::Ok) return true;
  fail(group[failed]->isd, status);
  return false;
}

void BackupSnapshot::fail(const QString& file, isam::Status status) {
  result_ = BackupCannotAdd;
  failedFile_ = file;
  failedStatus_ = status;
}

BackupSnapshot::BackupSnapshot(const QString& dataPath, const QStringList& files) : folder_(dataPath) {
  if (!folder_.isValid()) {
    result_ = BackupCannotCreate;
    return;
  }
  const QString into = folder_.path();
  std::vector<KeyedFile> keyed;
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    if (parseProgramFileName(name).kind != ProgramFileKind::KeyedFile) {
      // A text file is whole as it stands: each is replaced in one rename.
      if (const isam::Status copied = copySmallFile(file, into + name); copied != isam::Ok) {
        fail(file, copied);
        return;
      }
      copies_ << into + name;
      continue;
    }
    const QString logical = file.left(file.size() - 4);
    auto found = std::find_if(keyed.begin(), keyed.end(), [&](const KeyedFile& k) { return k.logical == logical; });
    if (found == keyed.end()) found = keyed.insert(keyed.end(), KeyedFile{logical, {}, {}, {}});
    (isExtension(name, ".ISD") ? found->isd : isExtension(name, ".ISF") ? found->isf : found->ism) = file;
  }

  // One state per company: no unit writes the files of two companies, and a whole directory
  // opened at once could run out of file handles.
  const auto companyOf = [](const KeyedFile& file) {
    const QString named = !file.isd.isEmpty() ? file.isd : !file.isf.isEmpty() ? file.isf : file.ism;
    return parseProgramFileName(QFileInfo(named).fileName()).company;
  };
  std::vector<QString> companies;
  for (const KeyedFile& file : keyed)
    if (std::find(companies.begin(), companies.end(), companyOf(file)) == companies.end())
      companies.push_back(companyOf(file));
  for (const QString& company : companies) {
    std::vector<const KeyedFile*> group;
    for (const KeyedFile& file : keyed)
      if (companyOf(file) == company) group.push_back(&file);
    if (!copyGroup(group, into)) return;
  }
  for (const KeyedFile& file : keyed) {
    copies_ << into + QFileInfo(file.isd).fileName();
    // A file at rest has an empty journal: the copy is of a state no write was under way in.
    if (!file.isf.isEmpty()) {
      const QString copy = into + QFileInfo(file.isf).fileName();
      if (const isam::Status made = copySmallFile({}, copy); made != isam::Ok) {
        fail(file.isf, made);
        return;
      }
      copies_ << copy;
    }
    // The map holds the template and key length, written when the file is made; no write to the
    // records touches it.
    if (!file.ism.isEmpty()) {
      const QString copy = into + QFileInfo(file.ism).fileName();
      if (const isam::Status copied = copySmallFile(file.ism, copy); copied != isam::Ok) {
        fail(file.ism, copied);
        return;
      }
      copies_ << copy;
    }
    if (!file.ism.isEmpty()) {
      if (const isam::Status compacted = compactIfTooFree(into + QFileInfo(file.isd).completeBaseName());
          compacted != isam::Ok) {
        fail(file.isd, compacted);
        return;
      }
    }
  }
}

} // namespace zenfo
