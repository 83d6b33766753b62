#include "support/working_context.h"

#include "common/ui/MESSAGG.h"
#include "common/account_totals.h"
#include "common/activity_log.h"
#include "common/data_file_images.h"
#include "common/ui/document_image.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/report/report_settings.h"
#include "common/residual_handover.h"
#include "isam/isam.h"
#include "platform/seam.h"

#include <QDir>

#include <memory>

namespace zenfo::test {

namespace {

template <class T>
std::function<void()> keep(T& variable) {
  return [&variable, saved = variable] { variable = saved; };
}

template <class... T>
void keepAll(std::vector<std::function<void()>>& restores, T&... variables) {
  (restores.push_back(keep(variables)), ...);
}

// A handle the test opened is closed; one that was open before is left as it was.
std::function<void()> keepHandle(int32_t& handle) {
  return [&handle, saved = handle] {
    if (handle && handle != saved) VmxClose(handle);
    handle = saved;
  };
}

} // namespace

const std::vector<int32_t*>& sharedHandles() {
  static const std::vector<int32_t*> handles{
      &CompanyFile, &VatCodeFile, &ParamFile, &PaymentTermsFile, &NotesParamFile, &AgendaFile, &NotePageFile,
      &AssetFile, &PartyDefaultFile, &YearStatusFile, &CounterFile, &AccountFile, &OldAccountFile,
      &SalesJournalFile, &PurchaseJournalFile, &ReceiptsJournalFile, &EntryLineFile, &VatBalanceFile,
      &CustomerDueFile, &SupplierDueFile, &BankAccountFile, &BankMovementFile, &WithholdingFile,
      &WithholdingCuFile, &BudgetFile};
  return handles;
}

WorkingContextGuard::WorkingContextGuard() {
  for (int32_t* handle : sharedHandles()) restores_.push_back(keepHandle(*handle));
  keepAll(restores_,
          CompanyReadRecord, CompanyWriteRecord, VatCodeReadRecord, VatCodeWriteRecord,
          ParamReadRecord, ParamWriteRecord, PaymentTermsReadRecord, PaymentTermsWriteRecord,
          NotesParamReadRecord, NotesParamWriteRecord, AgendaReadRecord, AgendaWriteRecord,
          NotePageReadRecord, NotePageWriteRecord, AssetReadRecord, AssetWriteRecord,
          PartyDefaultReadRecord, PartyDefaultWriteRecord, YearStatusReadRecord,
          YearStatusWriteRecord, CounterReadRecord, CounterWriteRecord, AccountReadRecord,
          AccountWriteRecord, OldAccountReadRecord, SalesJournalReadRecord,
          SalesJournalWriteRecord, PurchaseJournalReadRecord, PurchaseJournalWriteRecord,
          ReceiptsJournalReadRecord, ReceiptsJournalWriteRecord, EntryLineReadRecord,
          EntryLineWriteRecord, VatBalanceReadRecord, VatBalanceWriteRecord,
          CustomerDueReadRecord, CustomerDueWriteRecord, SupplierDueReadRecord,
          SupplierDueWriteRecord, BankAccountReadRecord, BankAccountWriteRecord,
          BankMovementReadRecord, BankMovementWriteRecord, WithholdingReadRecord,
          WithholdingWriteRecord, WithholdingCuReadRecord, WithholdingCuWriteRecord,
          BudgetReadRecord, BudgetWriteRecord);
  keepAll(restores_, ProgramPath, DataPath, WorkYear, CompanyCode, YearDateMask, YearStartText, CompanyName,
          CompanyAddress, CompanyCity, CompanyVatNumber, TodayText, OSName, UserName, LireEuroRate, EuroMode,
          LookupText, LookupResult, ExchangeText, ExchangeCode, PartySearchKind, SpesometroYear,
          SelectedPartyName, SelectedFolder, ActiveNotesEditor, IsamStatus, PrintFontName, PrintFontSize,
          LinesPerPage, TopMargin, LeftMargin, AutoCompleteParam);
  keepAll(restores_, PrintOrientation, PreviewZoom, ThemeIndex, MsgPrompt, MsgStyle, MsgTitle, MsgResult,
          AccountAmountTotal, ActivityLogLine, ImageDocumentKind, ImageDocumentNumber, ImageCaptureFromEntry);
  keepAll(restores_, ResidualPartyKind, ResidualPartyName, ResidualInvoiceNumber, ResidualInvoiceDate,
          ResidualDueDate, ResidualAmount);
  restores_.push_back([password = dataFilePassword()] { setDataFilePassword(password); });
  restores_.push_back([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
  restores_.push_back([seams = std::make_shared<SeamSnapshot>()] { seams->restore(); });
  // The program never runs with a fault injected: whatever a test switched on goes off.
  restores_.push_back([] { isam::setDiskFullFault(false); });
}

void WorkingContextGuard::restore() {
  for (const auto& restore : restores_) restore();
  restores_.clear();
}

} // namespace zenfo::test
