#include "common/data_file_access.h"

#include "common/globals.h"
#include "common/working_context.h"

namespace zenfo {

namespace {
WorkingContext& context() { return workingContext(); }
} // namespace

void OpenParamFile() { IsamStatus = context().open<ParamRecord>(); }
void CloseParamFile() { IsamStatus = context().close<ParamRecord>(); }
void OpenPaymentTermsFile() { IsamStatus = context().open<PaymentTermsRecord>(); }
void ClosePaymentTermsFile() { IsamStatus = context().close<PaymentTermsRecord>(); }
void OpenNotesParamFile() { IsamStatus = context().open<NotesParamRecord>(); }
void CloseNotesParamFile() { IsamStatus = context().close<NotesParamRecord>(); }
void OpenPurchaseJournalFile() { IsamStatus = context().open<PurchaseJournalRecord>(); }
void ClosePurchaseJournalFile() { IsamStatus = context().close<PurchaseJournalRecord>(); }
void OpenReceiptsJournalFile() { IsamStatus = context().open<ReceiptsJournalRecord>(); }
void CloseReceiptsJournalFile() { IsamStatus = context().close<ReceiptsJournalRecord>(); }
void OpenSalesJournalFile() { IsamStatus = context().open<SalesJournalRecord>(); }
void CloseSalesJournalFile() { IsamStatus = context().close<SalesJournalRecord>(); }
void OpenCustomerDueFile() { IsamStatus = context().open<CustomerDues>(); }
void CloseCustomerDueFile() { IsamStatus = context().close<CustomerDues>(); }
void OpenSupplierDueFile() { IsamStatus = context().open<SupplierDues>(); }
void CloseSupplierDueFile() { IsamStatus = context().close<SupplierDues>(); }
void OpenVatBalanceFile() { IsamStatus = context().open<VatBalanceRecord>(); }
void CloseVatBalanceFile() { IsamStatus = context().close<VatBalanceRecord>(); }
void OpenEntryLineFile() { IsamStatus = context().open<EntryLineRecord>(); }
void CloseEntryLineFile() { IsamStatus = context().close<EntryLineRecord>(); }
void OpenBankAccountFile() { IsamStatus = context().open<BankAccountRecord>(); }
void CloseBankAccountFile() { IsamStatus = context().close<BankAccountRecord>(); }
void OpenBankMovementFile() { IsamStatus = context().open<BankMovementRecord>(); }
void CloseBankMovementFile() { IsamStatus = context().close<BankMovementRecord>(); }
void OpenAssetFile() { IsamStatus = context().open<AssetRecord>(); }
void CloseAssetFile() { IsamStatus = context().close<AssetRecord>(); }
void OpenWithholdingFile() { IsamStatus = context().open<WithholdingRecord>(); }
void CloseWithholdingFile() { IsamStatus = context().close<WithholdingRecord>(); }
void OpenWithholdingCuFile() { IsamStatus = context().open<WithholdingCuRecord>(); }
void CloseWithholdingCuFile() { IsamStatus = context().close<WithholdingCuRecord>(); }
void OpenBudgetFile() { IsamStatus = context().open<BudgetRecord>(); }
void CloseBudgetFile() { IsamStatus = context().close<BudgetRecord>(); }
void OpenPartyDefaultFile() { IsamStatus = context().open<PartyDefaultRecord>(); }
void ClosePartyDefaultFile() { IsamStatus = context().close<PartyDefaultRecord>(); }

} // namespace zenfo
