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
#include <chrono>
#include <thread>

namespace zenfo {

namespace {

// Busy files are tried again this many times, a moment apart, before the backup gives up.
constexpr int BusyAttempts = 3;

bool isExtension(const QString& name, const char* extension) {
  return name.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

// The copy `logical` (its database, journal and map in the work folder) written again without its
// free pages when it holds more of them than a restore takes: a file the engine emptied of many
// records keeps their room, and its backup would be refused as a bomb. Ok when the copy needs
// nothing or was compacted; otherwise why not.
int16_t compactIfTooFree(const QString& logical) {
  QFile database(logical + QStringLiteral(".ISD"));
  if (!database.open(QIODevice::ReadOnly)) return isam::IoError;
  const QByteArray header = database.read(100);
  database.close();
  const std::optional<isam::DeclaredPages> declared = isam::declaredPages(header.constData(), size_t(header.size()));
  if (!declared || !holdsTooMuchFreeRoom(*declared)) return isam::Ok;
  int32_t handle = 0;
  int16_t status = datafiles::open(logical, handle);
  if (status != isam::Ok) return status;
  status = isam::compactFile(handle);
  const int16_t closed = datafiles::close(handle);
  return status != isam::Ok ? status : closed;
}

} // namespace

bool BackupSnapshot::copyGroup(const std::vector<const KeyedFile*>& group, const QString& into) {
  std::vector<int32_t> handles(group.size(), 0);
  auto closeAll = [&] {
    for (int32_t& handle : handles) datafiles::close(handle);
  };
  std::vector<isam::HeldCopy> held;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (group[i]->isd.isEmpty() || datafiles::open(group[i]->logical, handles[i]) != isam::Ok) {
      closeAll();
      result_ = BackupCannotAdd;
      failedFile_ = group[i]->isd.isEmpty() ? group[i]->logical : group[i]->isd;
      return false;
    }
    held.push_back({handles[i], QFile::encodeName(into + QFileInfo(group[i]->isd).fileName()).toStdString()});
  }
  int16_t status = isam::Ok;
  std::size_t failed = 0;
  for (int attempt = 1; attempt <= BusyAttempts; ++attempt) {
    status = isam::copyAsOneState(held, failed);
    if (status != isam::Busy) break;
    for (const isam::HeldCopy& copy : held) QFile::remove(QFile::decodeName(copy.target.c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  closeAll();
  if (status == isam::Ok) return true;
  result_ = BackupCannotAdd;
  failedFile_ = group[failed]->isd;
  return false;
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
      if (!QFile::copy(file, into + name)) {
        result_ = BackupCannotAdd;
        failedFile_ = file;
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
      QFile journal(copy);
      if (!journal.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        result_ = BackupCannotAdd;
        failedFile_ = file.isf;
        return;
      }
      copies_ << copy;
    }
    // The map holds the template and key length, written when the file is made; no write to the
    // records touches it.
    if (!file.ism.isEmpty()) {
      const QString copy = into + QFileInfo(file.ism).fileName();
      if (!QFile::copy(file.ism, copy)) {
        result_ = BackupCannotAdd;
        failedFile_ = file.ism;
        return;
      }
      copies_ << copy;
    }
    if (!file.ism.isEmpty() && compactIfTooFree(into + QFileInfo(file.isd).completeBaseName()) != isam::Ok) {
      result_ = BackupCannotAdd;
      failedFile_ = file.isd;
      return;
    }
  }
}

} // namespace zenfo
