#include "common/working_context.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"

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
  Q_ASSERT(info);
  return *info;
}

int16_t archiveOf(std::string_view prefix) { return int16_t(fileInfo(prefix).archiveCode); }

int16_t openInto(std::string_view prefix, int32_t& handle) { return datafiles::open(dataFileName(prefix), handle); }

int16_t create(std::string_view prefix) { return datafiles::create(fileInfo(prefix), dataFileName(prefix)); }

// Whether the file is missing; the file is closed again when it opened. Nothing is reported.
bool isMissing(std::string_view prefix) {
  int32_t handle = 0;
  IsamStatus = openInto(prefix, handle);
  if (IsamStatus == isam::FileMissing) return true;
  if (IsamStatus == 0) IsamStatus = datafiles::close(handle);
  return false;
}

// Creates a missing file of a pair; true when this call made it. Another workstation may have
// made it since the test: the file is then there as wanted, and it is left alone.
bool createMissing(std::string_view prefix, int16_t position) {
  IsamStatus = create(prefix);
  if (IsamStatus == isam::FileExists) {
    IsamStatus = 0;
    return false;
  }
  ReportArchiveError(IsamStatus, OpCreate, archiveOf(prefix), position);
  return IsamStatus == 0;
}

// Writes the counter as 0 only when "pr" does not have it: an insert that finds the counter
// there leaves it as it is.
void seedCounterIfAbsent(const char* name) {
  const Table<CounterRecord> counters("pr", CounterFile);
  IsamStatus = counters.put(name, CounterRecord{}, isam::InsertOnly);
  if (IsamStatus == isam::Duplicate) IsamStatus = 0;
  ReportArchiveError(IsamStatus, OpWrite, archiveOf("pr"), 3200);
}

// A new "cc" starts with the cash account. Its statuses are not reported: a failure leaves the
// bank file without its cash account.
void writeCashAccount() {
  int32_t handle = 0;
  IsamStatus = openInto("cc", handle);
  if (IsamStatus != 0) return;
  BankAccountRecord cash;
  cash.BankAccountName = QString::fromUtf8(CashAccountName.data(), qsizetype(CashAccountName.size()));
  IsamStatus = Table<BankAccountRecord>("cc", handle).put(CashAccountKey, cash, isam::InsertOnly);
  const int16_t closed = datafiles::close(handle);
  if (IsamStatus == 0) IsamStatus = closed;
}

void openCreatingOnFirstUse(std::string_view prefix, int32_t& handle, int16_t openPosition, int16_t createPosition) {
  IsamStatus = openInto(prefix, handle);
  if (IsamStatus != isam::FileMissing) {
    ReportArchiveError(IsamStatus, OpOpen, archiveOf(prefix), openPosition);
    return;
  }
  IsamStatus = create(prefix);
  if (IsamStatus == isam::FileExists) IsamStatus = 0; // another workstation made it meanwhile
  ReportArchiveError(IsamStatus, OpCreate, archiveOf(prefix), createPosition);
  const bool created = IsamStatus == 0;
  IsamStatus = openInto(prefix, handle);
  // After a failed creation its report says what went wrong; after a good one a failed open
  // must not pass for success.
  if (created) ReportArchiveError(IsamStatus, OpOpen, archiveOf(prefix), openPosition);
}

// A missing file is created (its status not reported) and opened again; the status of the last
// open is reported.
void openCreatingQuietly(std::string_view prefix, int32_t& handle, int16_t position) {
  IsamStatus = openInto(prefix, handle);
  if (IsamStatus == isam::FileMissing) {
    IsamStatus = create(prefix);
    IsamStatus = openInto(prefix, handle);
  }
  ReportArchiveError(IsamStatus, OpOpen, archiveOf(prefix), position);
}

} // namespace

WorkingContext::WorkingContext()
    : handles_{&CompanyFile,     &VatCodeFile,         &ParamFile,           &PaymentTermsFile, &NotesParamFile,
               &AssetFile,       &PartyDefaultFile,    &YearStatusFile,      &CounterFile,      &AccountFile,
               &SalesJournalFile, &PurchaseJournalFile, &ReceiptsJournalFile, &EntryLineFile,   &VatBalanceFile,
               &CustomerDueFile, &SupplierDueFile,     &BankAccountFile,     &BankMovementFile, &WithholdingFile,
               &WithholdingCuFile, &BudgetFile} {
  for (std::size_t i = 0; i < kProcedures.size(); ++i) files_[i] = &fileInfo(kProcedures[i].prefix);
}

void WorkingContext::openFile(ContextFileId id, int16_t position) {
  const FileProcedure& file = kProcedures[std::size_t(id)];
  int32_t& handle = *handles_[std::size_t(id)];
  if (position == DefaultPosition) position = file.openPosition;
  switch (file.opening) {
    case Opening::Plain: break;
    case Opening::BankPair: EnsureBankFiles(); break;
    case Opening::AssetPair: EnsureAssetFiles(); break;
    case Opening::CreateWhenMissing: return openCreatingOnFirstUse(file.prefix, handle, position, file.createPosition);
    case Opening::CreateQuietly: return openCreatingQuietly(file.prefix, handle, position);
  }
  openDataFile(file.prefix, handle, position);
}

void WorkingContext::openOnFirstUse(ContextFileId id) {
  const FileProcedure& file = kProcedures[std::size_t(id)];
  if (file.opening != Opening::Plain) return openFile(id, DefaultPosition);
  // The status the caller left is the caller's: a first use reads as a call on an open file.
  const int16_t status = IsamStatus;
  openInto(file.prefix, *handles_[std::size_t(id)]);
  IsamStatus = status;
}

void WorkingContext::closeFile(ContextFileId id, int16_t position) {
  const FileProcedure& file = kProcedures[std::size_t(id)];
  closeDataFile(file.prefix, *handles_[std::size_t(id)], position == DefaultPosition ? file.closePosition : position);
}

WorkingContext& workingContext() {
  static WorkingContext context;
  return context;
}

void openDataFile(std::string_view prefix, int32_t& handle, int16_t position) {
  IsamStatus = openInto(prefix, handle);
  ReportArchiveError(IsamStatus, OpOpen, archiveOf(prefix), position);
}

void closeDataFile(std::string_view prefix, int32_t& handle, int16_t position) {
  IsamStatus = datafiles::close(handle);
  ReportArchiveError(IsamStatus, OpClose, archiveOf(prefix), position);
}

void EnsureBankFiles() {
  const bool accountsMissing = isMissing("cc");
  const bool movementsMissing = isMissing("cx");
  if (!accountsMissing && !movementsMissing) return;
  const bool accountsCreated = accountsMissing && createMissing("cc", 678);
  if (movementsMissing) createMissing("cx", 679);
  seedCounterIfAbsent("mcc");
  if (accountsCreated) writeCashAccount();
}

void openWithholdingFileAlone() {
  if (isMissing("ra") && createMissing("ra", 2340)) seedCounterIfAbsent("mra");
  openDataFile("ra", WithholdingFile, 9721);
}

void EnsureAssetFiles() {
  const bool assetsMissing = isMissing("ba");
  const bool withholdingMissing = isMissing("ra");
  if (!assetsMissing && !withholdingMissing) return;
  if (assetsMissing) createMissing("ba", 2339);
  if (withholdingMissing) createMissing("ra", 2340);
  seedCounterIfAbsent("mra");
  seedCounterIfAbsent("ba");
}

} // namespace zenfo
