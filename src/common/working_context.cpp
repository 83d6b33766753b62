#include "common/working_context.h"

#include "common/archive_errors.h"
#include "common/company_use.h"
#include "common/file_replacement.h"
#include "common/data_file_access.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "isam/isam.h"

namespace zenfo {

namespace {

// How a shared file is opened: plainly, or making sure first of the files of an optional
// feature, or creating it when it is missing.
enum class Opening { Plain, BankPair, AssetPair, CreateWhenMissing, CreateQuietly };

struct FileProcedure {
  std::string_view prefix;
  int16_t openPosition;
  int16_t closePosition;
  Opening opening = Opening::Plain;
  int16_t createPosition = 0;
};

// In the order of ContextFileId. The positions are those of the files' open and close
// procedures; the files that have none take the company choice's.
constexpr std::array<FileProcedure, int(ContextFileId::Count)> kProcedures{{
    {"dataz", 113, 85},
    {"civa", 112, 86},
    {"param", 1310, 1313},
    {"cpag", 21, 40},
    {"parnot", 1310, 1313},
    {"gg", 1291, 1293},
    {"ba", 9722, 3008, Opening::AssetPair},
    {"nx", 9721, 3008, Opening::CreateWhenMissing, 4338},
    {"ct", 1304, 108},
    {"pr", 1302, 107},
    {"pc", 1305, 106},
    {"iv", 25, 44},
    {"ia", 23, 42},
    {"ic", 24, 43},
    {"tt", 36, 54},
    {"si", 34, 52},
    {"sd", 32, 50},
    {"sf", 33, 51},
    {"cc", 1318, 1318, Opening::BankPair},
    {"cx", 1318, 1318, Opening::BankPair},
    {"ra", 9721, 3008, Opening::AssetPair},
    {"Kra", 29, 1318, Opening::CreateQuietly},
    {"bp", 21721, 3008, Opening::CreateWhenMissing, 21340},
}};

const DataFileInfo& fileInfo(std::string_view prefix) {
  const DataFileInfo* info = findDataFile(prefix);
  if (!info) qFatal("WorkingContext: no data file \"%.*s\" in the file table", int(prefix.size()), prefix.data());
  return *info;
}

[[nodiscard]] int16_t archiveOf(std::string_view prefix) { return int16_t(fileInfo(prefix).archiveCode); }

isam::Status openInto(std::string_view prefix, int32_t& handle) { return datafiles::open(dataFileName(prefix), handle); }

isam::Status create(std::string_view prefix) { return datafiles::create(fileInfo(prefix), dataFileName(prefix)); }

// The status of a test open of the file, FileMissing when it is missing; a file that opened is
// closed again and the close's status comes back. Nothing is reported.
isam::Status probe(std::string_view prefix) {
  int32_t handle = 0;
  const isam::Status opened = openInto(prefix, handle);
  return opened == isam::Ok ? datafiles::close(handle) : opened;
}

bool isMissing(std::string_view prefix) { return probe(prefix) == isam::FileMissing; }

// Creates a missing file of a pair; true when this call made it. Another workstation may have
// made it since the test: the file is then there as wanted, and it is left alone.
bool createMissing(std::string_view prefix, int16_t position) {
  const isam::Status status = create(prefix);
  if (status == isam::FileExists) return false;
  ReportArchiveError(status, OpCreate, archiveOf(prefix), position);
  return status == isam::Ok;
}

// Writes the counter as 0 only when "pr" does not have it: an insert that finds the counter
// there leaves it as it is.
isam::Status seedCounterIfAbsent(const char* name) {
  const ContextTable<CounterRecord> counters = workingContext().tableAsOpen<CounterRecord>();
  isam::Status status = counters.put(name, CounterRecord{}, isam::InsertOnly);
  if (status == isam::Duplicate) status = isam::Ok;
  ReportArchiveError(status, OpWrite, archiveOf("pr"), 3200);
  return status;
}

// A new "cc" starts with the cash account. Its statuses are not reported: a failure leaves the
// bank file without its cash account.
isam::Status writeCashAccount() {
  int32_t handle = 0;
  const isam::Status opened = openInto("cc", handle);
  if (opened) return opened;
  BankAccountRecord cash;
  cash.BankAccountName = QString::fromUtf8(CashAccountName.data(), qsizetype(CashAccountName.size()));
  const isam::Status written = Table<BankAccountRecord>("cc", handle).put(CashAccountKey, cash, isam::InsertOnly);
  const isam::Status closed = datafiles::close(handle);
  return isam::firstFailure(written, closed);
}

// Files made before their open: a pair's making reports each step it fails at (a new bank file's
// cash account aside, which the file goes on without), a file made quietly reports nothing, and
// either way the open that follows answers for the file. The making's status, which the given
// procedures leave in IsamStatus, is no failure of the open's: it goes to the debug output for
// whoever follows a fault.
void madeBeforeOpen(std::string_view prefix, isam::Status made) {
  if (made != isam::Ok)
    qDebug("WorkingContext: making the files of \"%.*s\" ended with status %d; the open answers for them",
           int(prefix.size()), prefix.data(), int(made.code()));
}

isam::Status openCreatingOnFirstUse(std::string_view prefix, int32_t& handle, int16_t openPosition, int16_t createPosition) {
  const isam::Status opened = openInto(prefix, handle);
  if (opened != isam::FileMissing) {
    ReportArchiveError(opened, OpOpen, archiveOf(prefix), openPosition);
    return opened;
  }
  isam::Status made = create(prefix);
  if (made == isam::FileExists) made = isam::Ok; // another workstation made it meanwhile
  ReportArchiveError(made, OpCreate, archiveOf(prefix), createPosition);
  const isam::Status reopened = openInto(prefix, handle);
  // After a failed creation its report says what went wrong; after a good one a failed open
  // must not pass for success.
  if (made == isam::Ok) ReportArchiveError(reopened, OpOpen, archiveOf(prefix), openPosition);
  return reopened;
}

// A missing file is created (its status not reported, the open after it answering for the file as
// madeBeforeOpen says) and opened again; the status of the last open is reported and returned.
isam::Status openCreatingQuietly(std::string_view prefix, int32_t& handle, int16_t position) {
  isam::Status status = openInto(prefix, handle);
  if (status == isam::FileMissing) {
    madeBeforeOpen(prefix, create(prefix));
    status = openInto(prefix, handle);
  }
  ReportArchiveError(status, OpOpen, archiveOf(prefix), position);
  return status;
}

// The bank pair, made sure of as EnsureBankFiles describes; the status it leaves.
isam::Status makeMissingBankFiles() {
  const bool accountsMissing = isMissing("cc");
  const isam::Status movements = probe("cx");
  const bool movementsMissing = movements == isam::FileMissing;
  if (!accountsMissing && !movementsMissing) return movements;
  const bool accountsCreated = accountsMissing && createMissing("cc", 678);
  if (movementsMissing) createMissing("cx", 679);
  const isam::Status seeded = seedCounterIfAbsent("mcc");
  return accountsCreated ? writeCashAccount() : seeded;
}

// The assets pair, made sure of as EnsureAssetFiles describes; the status it leaves.
isam::Status makeMissingAssetFiles() {
  const bool assetsMissing = isMissing("ba");
  const isam::Status withholding = probe("ra");
  const bool withholdingMissing = withholding == isam::FileMissing;
  if (!assetsMissing && !withholdingMissing) return withholding;
  if (assetsMissing) createMissing("ba", 2339);
  if (withholdingMissing) createMissing("ra", 2340);
  // Both counters are seeded whatever the first answers; the first failure stands.
  const isam::Status withholdingCounter = seedCounterIfAbsent("mra");
  const isam::Status assetCounter = seedCounterIfAbsent("ba");
  return isam::firstFailure(withholdingCounter, assetCounter);
}

} // namespace

WorkingContext::WorkingContext() {
  for (std::size_t i = 0; i < kProcedures.size(); ++i) files_[i] = &fileInfo(kProcedures[i].prefix);
}

std::function<void()> WorkingContext::saved() {
  return [this, dataPath = dataPath_, companyCode = companyCode_, year = year_, yearDateMask = yearDateMask_,
          yearStartText = yearStartText_, company = company_, parameters = parameters_,
          notesParameters = notesParameters_, handles = handles_, failedOpens = failedOpens_] {
    // A file opened since is closed; one that was open then is left as it is.
    for (std::size_t i = 0; i < handles_.size(); ++i)
      if (handles_[i] != 0 && handles_[i] != handles[i]) closeFile(ContextFileId(i), DefaultPosition);
    handles_ = handles;
    failedOpens_ = failedOpens;
    dataPath_ = dataPath;
    companyCode_ = companyCode;
    year_ = year;
    yearDateMask_ = yearDateMask;
    yearStartText_ = yearStartText;
    company_ = company;
    parameters_ = parameters;
    notesParameters_ = notesParameters;
  };
}

std::optional<QString> WorkingContext::switchTo(const QString& company, const QString& year,
                                               const CompanyRecord& record) {
  if (company.isEmpty()) {
    unmarkCompanyInUse();
  } else if (std::optional<QString> refused = markCompanyInUse(dataPath_, company)) {
    return refused;
  } else if ((refused = unsettledSwapRefusal(dataPath_, company))) {
    // A company whose files a swap left half moved is not opened: what is saved there would be
    // undone when the swap is settled. Asked once marked, so that no job can stop half-way
    // after the question: one under way holds the company and the mark is refused.
    if (companyCode_.isEmpty() || markCompanyInUse(dataPath_, companyCode_)) unmarkCompanyInUse();
    return refused;
  }
  // The files of every company come first in ContextFileId; the company's own begin with its
  // assets.
  for (std::size_t i = std::size_t(ContextFileId::Assets); i < handles_.size(); ++i) closeFile(ContextFileId(i), DefaultPosition);
  companyCode_ = company;
  year_ = year;
  yearDateMask_ = year.isEmpty() ? QString() : QStringLiteral("__/__/") + year;
  yearStartText_ = year.isEmpty() ? QString() : QStringLiteral("01/01/") + year;
  company_ = record;
  return std::nullopt;
}

isam::Status WorkingContext::keptOpen(ContextFileId id, isam::Status status) {
  keepOpen(id, status);
  return status;
}

void WorkingContext::keepOpen(ContextFileId id, isam::Status status) {
  failedOpens_[std::size_t(id)] = handles_[std::size_t(id)] == 0 ? status : isam::Status(isam::Ok);
}

isam::Status WorkingContext::openQuietlyFile(ContextFileId id) {
  return keptOpen(id, openInto(kProcedures[std::size_t(id)].prefix, handles_[std::size_t(id)]));
}

isam::Status WorkingContext::closeQuietlyFile(ContextFileId id) {
  failedOpens_[std::size_t(id)] = isam::Ok;
  return datafiles::close(handles_[std::size_t(id)]);
}

bool WorkingContext::reopenReplacedFiles() {
  bool replaced = false;
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (handles_[i] == 0 || !isam::replacedOnDisk(handles_[i])) continue;
    replaced = true;
    const auto id = ContextFileId(i);
    // A handle a scan or a unit still holds cannot close; it stays as it is, and the engine keeps
    // refusing writes through it.
    if (closeQuietlyFile(id) == isam::Ok) openPlainly(id, kProcedures[i].openPosition);
  }
  return replaced;
}

// Opens file `id` into its shared handle without making anything first, reporting a failed open
// at `position`; the file's reads answer the failure afterwards (keptOpen).
void WorkingContext::openPlainly(ContextFileId id, int16_t position) {
  keepOpen(id, openDataFile(kProcedures[std::size_t(id)].prefix, handles_[std::size_t(id)], position));
}

isam::Status WorkingContext::openFile(ContextFileId id, int16_t position) {
  const FileProcedure& file = kProcedures[std::size_t(id)];
  int32_t& handle = handles_[std::size_t(id)];
  if (position == DefaultPosition) position = file.openPosition;
  switch (file.opening) {
    case Opening::Plain: break;
    case Opening::BankPair: madeBeforeOpen(file.prefix, makeMissingBankFiles()); break;
    case Opening::AssetPair: madeBeforeOpen(file.prefix, makeMissingAssetFiles()); break;
    case Opening::CreateWhenMissing:
      return keptOpen(id, openCreatingOnFirstUse(file.prefix, handle, position, file.createPosition));
    case Opening::CreateQuietly: return keptOpen(id, openCreatingQuietly(file.prefix, handle, position));
  }
  return keptOpen(id, openDataFile(file.prefix, handle, position));
}

void WorkingContext::closeFile(ContextFileId id, int16_t position) {
  const FileProcedure& file = kProcedures[std::size_t(id)];
  failedOpens_[std::size_t(id)] = isam::Ok;
  closeDataFile(file.prefix, handles_[std::size_t(id)],
                       position == DefaultPosition ? file.closePosition : position);
}

std::vector<std::string_view> filesEveryYearHolds() {
  std::vector<std::string_view> prefixes;
  for (const FileProcedure& file : kProcedures)
    if (file.opening == Opening::Plain && fileInfo(file.prefix).scope == FileScope::Year) prefixes.push_back(file.prefix);
  return prefixes;
}

WorkingContext& workingContext() {
  static WorkingContext context;
  return context;
}

const QString& contextDataPath() { return workingContext().dataPath(); }
const QString& contextCompanyCode() { return workingContext().companyCode(); }
const QString& contextYear() { return workingContext().year(); }
const QString& contextYearDateMask() { return workingContext().yearDateMask(); }
const QString& contextYearStartText() { return workingContext().yearStartText(); }

isam::Status openDataFile(std::string_view prefix, int32_t& handle, int16_t position) {
  const isam::Status status = openInto(prefix, handle);
  ReportArchiveError(status, OpOpen, archiveOf(prefix), position);
  return status;
}

void closeDataFile(std::string_view prefix, int32_t& handle, int16_t position) {
  WorkingContext& context = workingContext();
  context.lastClose_ = datafiles::close(handle);
  ReportArchiveError(context.lastClose_, OpClose, archiveOf(prefix), position);
}

void EnsureBankFiles() { IsamStatus = makeMissingBankFiles(); }

isam::Status openWithholdingFileAlone() {
  if (isMissing("ra") && createMissing("ra", 2340)) madeBeforeOpen("ra", seedCounterIfAbsent("mra"));
  WorkingContext& context = workingContext();
  context.openPlainly(ContextFileId::Withholding, 9721);
  return context.failedOpens_[std::size_t(ContextFileId::Withholding)];
}

void EnsureAssetFiles() { IsamStatus = makeMissingAssetFiles(); }

} // namespace zenfo
