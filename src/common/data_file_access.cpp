#include "common/data_file_access.h"

#include "common/globals.h"
#include "common/working_context.h"

namespace zenfo {

namespace {
WorkingContext& context() { return workingContext(); }
} // namespace

void OpenParamFile() { context().open<ParamRecord>(); }
void CloseParamFile() { context().close<ParamRecord>(); }
void OpenPaymentTermsFile() { context().open<PaymentTermsRecord>(); }
void ClosePaymentTermsFile() { context().close<PaymentTermsRecord>(); }
void OpenNotesParamFile() { context().open<NotesParamRecord>(); }
void CloseNotesParamFile() { context().close<NotesParamRecord>(); }
void OpenPurchaseJournalFile() { context().open<PurchaseJournalRecord>(); }
void ClosePurchaseJournalFile() { context().close<PurchaseJournalRecord>(); }
void OpenReceiptsJournalFile() { context().open<ReceiptsJournalRecord>(); }
void CloseReceiptsJournalFile() { context().close<ReceiptsJournalRecord>(); }
void OpenSalesJournalFile() { context().open<SalesJournalRecord>(); }
void CloseSalesJournalFile() { context().close<SalesJournalRecord>(); }
void OpenCustomerDueFile() { context().open<CustomerDues>(); }
void CloseCustomerDueFile() { context().close<CustomerDues>(); }
void OpenSupplierDueFile() { context().open<SupplierDues>(); }
void CloseSupplierDueFile() { context().close<SupplierDues>(); }
void OpenVatBalanceFile() { context().open<VatBalanceRecord>(); }
void CloseVatBalanceFile() { context().close<VatBalanceRecord>(); }
void OpenEntryLineFile() { context().open<EntryLineRecord>(); }
void CloseEntryLineFile() { context().close<EntryLineRecord>(); }
void OpenBankAccountFile() { context().open<BankAccountRecord>(); }
void CloseBankAccountFile() { context().close<BankAccountRecord>(); }
void OpenBankMovementFile() { context().open<BankMovementRecord>(); }
void CloseBankMovementFile() { context().close<BankMovementRecord>(); }
void OpenAssetFile() { context().open<AssetRecord>(); }
void CloseAssetFile() { context().close<AssetRecord>(); }
void OpenWithholdingFile() { context().open<WithholdingRecord>(); }
void CloseWithholdingFile() { context().close<WithholdingRecord>(); }
void OpenWithholdingCuFile() { context().open<WithholdingCuRecord>(); }
void CloseWithholdingCuFile() { context().close<WithholdingCuRecord>(); }
void OpenBudgetFile() { context().open<BudgetRecord>(); }
void CloseBudgetFile() { context().close<BudgetRecord>(); }
void OpenPartyDefaultFile() { context().open<PartyDefaultRecord>(); }
void ClosePartyDefaultFile() { context().close<PartyDefaultRecord>(); }

} // namespace zenfo
