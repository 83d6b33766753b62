/*
 * Routes the open and close of each shared data file through the one working context, picking the
 * file by the record type given as template argument. An open puts the status it returns straight
 * into IsamStatus. A close takes two steps: the context closes the handle, then the status it kept
 * is copied from lastCloseStatus. Since IsamStatus is one shared global, callers read it before
 * the next open or close replaces it.
 */
#include "common/data_file_access.h"

#include "common/globals.h"
#include "common/working_context.h"

namespace zenfo {

namespace {
// Opens and closes go through the same context object, so a file opened by one procedure is the
// one closed by its partner.
WorkingContext& context() { return workingContext(); }
} // namespace

void OpenParamFile() { IsamStatus = context().open<ParamRecord>(); }
void CloseParamFile() {
  context().close<ParamRecord>();
  // Read straight after the close: lastCloseStatus tells of the latest close, so another close in
  // between would put a different file's outcome into IsamStatus.
  IsamStatus = context().lastCloseStatus();
}
void OpenPaymentTermsFile() { IsamStatus = context().open<PaymentTermsRecord>(); }
void ClosePaymentTermsFile() {
  context().close<PaymentTermsRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenNotesParamFile() { IsamStatus = context().open<NotesParamRecord>(); }
void CloseNotesParamFile() {
  context().close<NotesParamRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenPurchaseJournalFile() { IsamStatus = context().open<PurchaseJournalRecord>(); }
void ClosePurchaseJournalFile() {
  context().close<PurchaseJournalRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenReceiptsJournalFile() { IsamStatus = context().open<ReceiptsJournalRecord>(); }
void CloseReceiptsJournalFile() {
  context().close<ReceiptsJournalRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenSalesJournalFile() { IsamStatus = context().open<SalesJournalRecord>(); }
void CloseSalesJournalFile() {
  context().close<SalesJournalRecord>();
  IsamStatus = context().lastCloseStatus();
}
// Both due books are handled elsewhere as tables of DueDateRecord, so that type could not tell
// them apart; CustomerDues and SupplierDues are the arguments that pick the book.
void OpenCustomerDueFile() { IsamStatus = context().open<CustomerDues>(); }
void CloseCustomerDueFile() {
  context().close<CustomerDues>();
  IsamStatus = context().lastCloseStatus();
}
void OpenSupplierDueFile() { IsamStatus = context().open<SupplierDues>(); }
void CloseSupplierDueFile() {
  context().close<SupplierDues>();
  IsamStatus = context().lastCloseStatus();
}
void OpenVatBalanceFile() { IsamStatus = context().open<VatBalanceRecord>(); }
void CloseVatBalanceFile() {
  context().close<VatBalanceRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenEntryLineFile() { IsamStatus = context().open<EntryLineRecord>(); }
void CloseEntryLineFile() {
  context().close<EntryLineRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenBankAccountFile() { IsamStatus = context().open<BankAccountRecord>(); }
void CloseBankAccountFile() {
  context().close<BankAccountRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenBankMovementFile() { IsamStatus = context().open<BankMovementRecord>(); }
void CloseBankMovementFile() {
  context().close<BankMovementRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenAssetFile() { IsamStatus = context().open<AssetRecord>(); }
void CloseAssetFile() {
  context().close<AssetRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenWithholdingFile() { IsamStatus = context().open<WithholdingRecord>(); }
void CloseWithholdingFile() {
  context().close<WithholdingRecord>();
  IsamStatus = context().lastCloseStatus();
}
// WithholdingCuRecord is a type of its own: giving WithholdingRecord here would act on the file of
// the pair above.
void OpenWithholdingCuFile() { IsamStatus = context().open<WithholdingCuRecord>(); }
void CloseWithholdingCuFile() {
  context().close<WithholdingCuRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenBudgetFile() { IsamStatus = context().open<BudgetRecord>(); }
void CloseBudgetFile() {
  context().close<BudgetRecord>();
  IsamStatus = context().lastCloseStatus();
}
void OpenPartyDefaultFile() { IsamStatus = context().open<PartyDefaultRecord>(); }
void ClosePartyDefaultFile() {
  context().close<PartyDefaultRecord>();
  IsamStatus = context().lastCloseStatus();
}

} // namespace zenfo
