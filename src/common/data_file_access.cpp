#include "common/data_file_access.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "common/records/table.h"

namespace zenfo {

namespace {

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
  IsamStatus = Table<CounterRecord>("pr", CounterFile).put(name, CounterRecord{}, isam::InsertOnly);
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

} // namespace

void openDataFile(std::string_view prefix, int32_t& handle, int16_t position) {
  IsamStatus = openInto(prefix, handle);
  ReportArchiveError(IsamStatus, OpOpen, archiveOf(prefix), position);
}

void closeDataFile(std::string_view prefix, int32_t& handle, int16_t position) {
  IsamStatus = datafiles::close(handle);
  ReportArchiveError(IsamStatus, OpClose, archiveOf(prefix), position);
}

void OpenParamFile() { openDataFile("param", ParamFile, 1310); }
void CloseParamFile() { closeDataFile("param", ParamFile, 1313); }
void OpenPaymentTermsFile() { openDataFile("cpag", PaymentTermsFile, 21); }
void ClosePaymentTermsFile() { closeDataFile("cpag", PaymentTermsFile, 40); }
void OpenNotesParamFile() { openDataFile("parnot", NotesParamFile, 1310); }
void CloseNotesParamFile() { closeDataFile("parnot", NotesParamFile, 1313); }
void OpenPurchaseJournalFile() { openDataFile("ia", PurchaseJournalFile, 23); }
void ClosePurchaseJournalFile() { closeDataFile("ia", PurchaseJournalFile, 42); }
void OpenReceiptsJournalFile() { openDataFile("ic", ReceiptsJournalFile, 24); }
void CloseReceiptsJournalFile() { closeDataFile("ic", ReceiptsJournalFile, 43); }
void OpenSalesJournalFile() { openDataFile("iv", SalesJournalFile, 25); }
void CloseSalesJournalFile() { closeDataFile("iv", SalesJournalFile, 44); }
void OpenCustomerDueFile() { openDataFile("sd", CustomerDueFile, 32); }
void CloseCustomerDueFile() { closeDataFile("sd", CustomerDueFile, 50); }
void OpenSupplierDueFile() { openDataFile("sf", SupplierDueFile, 33); }
void CloseSupplierDueFile() { closeDataFile("sf", SupplierDueFile, 51); }
void OpenVatBalanceFile() { openDataFile("si", VatBalanceFile, 34); }
void CloseVatBalanceFile() { closeDataFile("si", VatBalanceFile, 52); }
void OpenEntryLineFile() { openDataFile("tt", EntryLineFile, 36); }
void CloseEntryLineFile() { closeDataFile("tt", EntryLineFile, 54); }

void OpenBankAccountFile() {
  EnsureBankFiles();
  openDataFile("cc", BankAccountFile, 1318);
}
void CloseBankAccountFile() { closeDataFile("cc", BankAccountFile, 1318); }
void OpenBankMovementFile() {
  EnsureBankFiles();
  openDataFile("cx", BankMovementFile, 1318);
}
void CloseBankMovementFile() { closeDataFile("cx", BankMovementFile, 1318); }

void OpenAssetFile() {
  EnsureAssetFiles();
  openDataFile("ba", AssetFile, 9722);
}
void CloseAssetFile() { closeDataFile("ba", AssetFile, 3008); }
void OpenWithholdingFile() {
  EnsureAssetFiles();
  openDataFile("ra", WithholdingFile, 9721);
}
void openWithholdingFileAlone() {
  if (isMissing("ra") && createMissing("ra", 2340)) seedCounterIfAbsent("mra");
  openDataFile("ra", WithholdingFile, 9721);
}
void CloseWithholdingFile() { closeDataFile("ra", WithholdingFile, 3008); }

void OpenWithholdingCuFile() {
  IsamStatus = openInto("Kra", WithholdingCuFile);
  if (IsamStatus == isam::FileMissing) {
    IsamStatus = create("Kra");
    IsamStatus = openInto("Kra", WithholdingCuFile);
  }
  ReportArchiveError(IsamStatus, OpOpen, archiveOf("Kra"), 29);
}
void CloseWithholdingCuFile() { closeDataFile("Kra", WithholdingCuFile, 1318); }

void OpenBudgetFile() { openCreatingOnFirstUse("bp", BudgetFile, 21721, 21340); }
void CloseBudgetFile() { closeDataFile("bp", BudgetFile, 3008); }
void OpenPartyDefaultFile() { openCreatingOnFirstUse("nx", PartyDefaultFile, 9721, 4338); }
void ClosePartyDefaultFile() { closeDataFile("nx", PartyDefaultFile, 3008); }

void EnsureBankFiles() {
  const bool accountsMissing = isMissing("cc");
  const bool movementsMissing = isMissing("cx");
  if (!accountsMissing && !movementsMissing) return;
  const bool accountsCreated = accountsMissing && createMissing("cc", 678);
  if (movementsMissing) createMissing("cx", 679);
  seedCounterIfAbsent("mcc");
  if (accountsCreated) writeCashAccount();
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
