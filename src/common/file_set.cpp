/*
 * Names data files from their scope in the file table and creates whole sets of them, undoing a
 * set that stops half-way. createFileSet takes the entries in order and finishes each one, from
 * naming to closing, before it begins the next. The data file password is one string shared by the
 * whole process.
 */
#include "common/file_set.h"

#include "common/globals.h"
#include "common/records/data_files.h"
#include "isam/isam.h"

namespace zenfo {

namespace {
std::string storedDataFilePassword;
}

// The reference is to the stored string itself, so a later setDataFilePassword changes what its
// holder reads.
const std::string& dataFilePassword() { return storedDataFilePassword; }
void setDataFilePassword(const std::string& password) { storedDataFilePassword = password; }

QString dataFileNameFor(const QString& dataPath, const QString& year, const QString& company, std::string_view prefix) {
  const QString p = QString::fromUtf8(prefix.data(), static_cast<qsizetype>(prefix.size()));
  const DataFileInfo* info = findDataFile(prefix);
  // An unknown prefix gives a null info, which must be tested before its scope is read.
  switch (info ? info->scope : FileScope::Global) {
    case FileScope::Global: return dataPath + p;
    case FileScope::Company: return dataPath + company + p;
    case FileScope::Year: return dataPath + year + company + p;
  }
  return dataPath + p;
}

QString dataFileName(std::string_view prefix) { return dataFileNameFor(DataPath, WorkYear, CompanyCode, prefix); }

bool createFileSet(const QString& dataPath, const QString& year, const QString& company,
                   const std::vector<FileSetEntry>& set, FileSetFailure* failure) {
  std::vector<QString> created;
  auto fail = [&](FileSetFailure::Step step, const DataFileInfo* file, isam::Status status) {
    // What was made is taken away again; a file that cannot be is left, the failure that stopped
    // the set being what is answered.
    for (const QString& name : created) status = isam::firstFailure(status, datafiles::kill(name));
    if (failure) *failure = {step, file, status};
    return false;
  };
  for (const FileSetEntry& entry : set) {
    const QString name = dataFileNameFor(dataPath, year, company, entry.file->prefix);
    isam::Status st = datafiles::create(*entry.file, name);
    if (st) return fail(FileSetFailure::Create, entry.file, st);
    // Listed only once create has succeeded: a file that existed already is never in the list, so
    // fail() cannot delete it.
    created.push_back(name);
    int32_t handle = 0;
    st = datafiles::open(name, handle);
    if (st) return fail(FileSetFailure::Open, entry.file, st);
    for (const SeedRecord& seed : entry.seeds) {
      st = datafiles::seed(handle, seed);
      // The close is an argument of the call, so it runs before fail() deletes the file.
      if (st) return fail(FileSetFailure::Write, entry.file, isam::firstFailure(st, datafiles::close(handle)));
    }
    st = datafiles::close(handle);
    if (st) return fail(FileSetFailure::Close, entry.file, st);
  }
  return true;
}

} // namespace zenfo
