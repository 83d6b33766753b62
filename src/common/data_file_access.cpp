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

// The status of a test open of the file, FileMissing when it is missing; a file that opened is
// closed again and the close's status comes back. Nothing is reported.
int16_t probe(std::string_view prefix) {
  int32_t handle = 0;
  const int16_t opened = openInto(prefix, handle);
  return opened == 0 ? datafiles::close(handle) : opened;
}

bool isMissing(std::string_view prefix) { return probe(prefix) == isam::FileMissing; }

// Creates a missing file of a pair; true when this call made it. Another workstation may have
// made it since the test: the file is then there as wanted, and it is left alone.
bool createMissing(std::string_view prefix, int16_t position) {
  const int16_t status = create(prefix);
  if (status == isam::FileExists) return false;
  ReportArchiveError(status, OpCreate, archiveOf(prefix), position);
  return status == 0;
}

// Writes the counter as 0 only when "pr" does not have it: an insert that finds the counter
// there leaves it as it is.
int16_t seedCounterIfAbsent(const char* name) {
  int16_t status = Table<CounterRecord>("pr", CounterFile).put(name, CounterRecord{}, isam::InsertOnly);
  if (status == isam::Duplicate) status = 0;
  ReportArchiveError(status, OpWrite, archiveOf("pr"), 3200);
  return status;
}

// A new "cc" starts with the cash account. Its statuses are not reported: a failure leaves the
// bank file without its cash account.
int16_t writeCashAccount() {
  int32_t handle = 0;
  const int16_t opened = openInto("cc", handle);
  if (opened != 0) return opened;
  BankAccountRecord cash;
  cash.BankAccountName = QString::fromUtf8(CashAccountName.data(), qsizetype(CashAccountName.size()));
  const int16_t written = Table<BankAccountRecord>("cc", handle).put(CashAccountKey, cash, isam::InsertOnly);
  const int16_t closed = datafiles::close(handle);
  return written == 0 ? closed : written;
}

int16_t openCreatingOnFirstUse(std::string_view prefix, int32_t& handle, int16_t openPosition, int16_t createPosition) {
  const int16_t opened = openInto(prefix, handle);
  if (opened != isam::FileMissing) {
    ReportArchiveError(opened, OpOpen, archiveOf(prefix), openPosition);
    return opened;
  }
  int16_t made = create(prefix);
  if (made == isam::FileExists) made = 0; // another workstation made it meanwhile
  ReportArchiveError(made, OpCreate, archiveOf(prefix), createPosition);
  const int16_t reopened = openInto(prefix, handle);
  // After a failed creation its report says what went wrong; after a good one a failed open
  // must not pass for success.
  if (made == 0) ReportArchiveError(reopened, OpOpen, archiveOf(prefix), openPosition);
  return reopened;
}

} // namespace

int16_t openDataFile(std::string_view prefix, int32_t& handle, int16_t position) {
  const int16_t status = openInto(prefix, handle);
  ReportArchiveError(status, OpOpen, archiveOf(prefix), position);
  return status;
}

int16_t closeDataFile(std::string_view prefix, int32_t& handle, int16_t position) {
  const int16_t status = datafiles::close(handle);
  ReportArchiveError(status, OpClose, archiveOf(prefix), position);
  return status;
}

void OpenParamFile() { IsamStatus = openDataFile("param", ParamFile, 1310); }
void CloseParamFile() { IsamStatus = closeDataFile("param", ParamFile, 1313); }
void OpenPaymentTermsFile() { IsamStatus = openDataFile("cpag", PaymentTermsFile, 21); }
void ClosePaymentTermsFile() { IsamStatus = closeDataFile("cpag", PaymentTermsFile, 40); }
void OpenNotesParamFile() { IsamStatus = openDataFile("parnot", NotesParamFile, 1310); }
void CloseNotesParamFile() { IsamStatus = closeDataFile("parnot", NotesParamFile, 1313); }
void OpenPurchaseJournalFile() { IsamStatus = openDataFile("ia", PurchaseJournalFile, 23); }
void ClosePurchaseJournalFile() { IsamStatus = closeDataFile("ia", PurchaseJournalFile, 42); }
void OpenReceiptsJournalFile() { IsamStatus = openDataFile("ic", ReceiptsJournalFile, 24); }
void CloseReceiptsJournalFile() { IsamStatus = closeDataFile("ic", ReceiptsJournalFile, 43); }
void OpenSalesJournalFile() { IsamStatus = openDataFile("iv", SalesJournalFile, 25); }
void CloseSalesJournalFile() { IsamStatus = closeDataFile("iv", SalesJournalFile, 44); }
void OpenCustomerDueFile() { IsamStatus = openDataFile("sd", CustomerDueFile, 32); }
void CloseCustomerDueFile() { IsamStatus = closeDataFile("sd", CustomerDueFile, 50); }
void OpenSupplierDueFile() { IsamStatus = openDataFile("sf", SupplierDueFile, 33); }
void CloseSupplierDueFile() { IsamStatus = closeDataFile("sf", SupplierDueFile, 51); }
void OpenVatBalanceFile() { IsamStatus = openDataFile("si", VatBalanceFile, 34); }
void CloseVatBalanceFile() { IsamStatus = closeDataFile("si", VatBalanceFile, 52); }
void OpenEntryLineFile() { IsamStatus = openDataFile("tt", EntryLineFile, 36); }
void CloseEntryLineFile() { IsamStatus = closeDataFile("tt", EntryLineFile, 54); }

void OpenBankAccountFile() {
  EnsureBankFiles();
  IsamStatus = openDataFile("cc", BankAccountFile, 1318);
}
void CloseBankAccountFile() { IsamStatus = closeDataFile("cc", BankAccountFile, 1318); }
void OpenBankMovementFile() {
  EnsureBankFiles();
  IsamStatus = openDataFile("cx", BankMovementFile, 1318);
}
void CloseBankMovementFile() { IsamStatus = closeDataFile("cx", BankMovementFile, 1318); }

void OpenAssetFile() {
  EnsureAssetFiles();
  IsamStatus = openDataFile("ba", AssetFile, 9722);
}
void CloseAssetFile() { IsamStatus = closeDataFile("ba", AssetFile, 3008); }
void OpenWithholdingFile() {
  EnsureAssetFiles();
  IsamStatus = openDataFile("ra", WithholdingFile, 9721);
}
int16_t openWithholdingFileAlone() {
  if (isMissing("ra") && createMissing("ra", 2340)) seedCounterIfAbsent("mra");
  return openDataFile("ra", WithholdingFile, 9721);
}
void CloseWithholdingFile() { IsamStatus = closeDataFile("ra", WithholdingFile, 3008); }

void OpenWithholdingCuFile() {
  IsamStatus = openInto("Kra", WithholdingCuFile);
  if (IsamStatus == isam::FileMissing) {
    IsamStatus = create("Kra");
    IsamStatus = openInto("Kra", WithholdingCuFile);
  }
  ReportArchiveError(IsamStatus, OpOpen, archiveOf("Kra"), 29);
}
void CloseWithholdingCuFile() { IsamStatus = closeDataFile("Kra", WithholdingCuFile, 1318); }

void OpenBudgetFile() { IsamStatus = openCreatingOnFirstUse("bp", BudgetFile, 21721, 21340); }
void CloseBudgetFile() { IsamStatus = closeDataFile("bp", BudgetFile, 3008); }
void OpenPartyDefaultFile() { IsamStatus = openCreatingOnFirstUse("nx", PartyDefaultFile, 9721, 4338); }
void ClosePartyDefaultFile() { IsamStatus = closeDataFile("nx", PartyDefaultFile, 3008); }

void EnsureBankFiles() {
  const bool accountsMissing = isMissing("cc");
  const int16_t movements = probe("cx");
  const bool movementsMissing = movements == isam::FileMissing;
  IsamStatus = movements;
  if (!accountsMissing && !movementsMissing) return;
  const bool accountsCreated = accountsMissing && createMissing("cc", 678);
  if (movementsMissing) createMissing("cx", 679);
  IsamStatus = seedCounterIfAbsent("mcc");
  if (accountsCreated) IsamStatus = writeCashAccount();
}

void EnsureAssetFiles() {
  const bool assetsMissing = isMissing("ba");
  const int16_t withholding = probe("ra");
  const bool withholdingMissing = withholding == isam::FileMissing;
  IsamStatus = withholding;
  if (!assetsMissing && !withholdingMissing) return;
  if (assetsMissing) createMissing("ba", 2339);
  if (withholdingMissing) createMissing("ra", 2340);
  seedCounterIfAbsent("mra");
  IsamStatus = seedCounterIfAbsent("ba");
}

} // namespace zenfo
