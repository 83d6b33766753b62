#include "common/record_images.h"

#include "common/data_file_images.h"

namespace zenfo {

void ClearCompanyWriteRecord() { CompanyWriteRecord = {}; }
void ClearVatCodeWriteRecord() { VatCodeWriteRecord = {}; }
void ClearParamWriteRecord() { ParamWriteRecord = {}; }
void ClearPaymentTermsWriteRecord() { PaymentTermsWriteRecord = {}; }
void ClearNotesParamWriteRecord() { NotesParamWriteRecord = {}; }
void ClearAgendaWriteRecord() { AgendaWriteRecord = {}; }
void ClearNotePageWriteRecord() { NotePageWriteRecord = {}; }
void ClearAssetWriteRecord() { AssetWriteRecord = {}; }
void ClearPartyDefaultWriteRecord() { PartyDefaultWriteRecord = {}; }
void ClearYearStatusWriteRecord() { YearStatusWriteRecord = {}; }
void ClearCounterWriteRecord() { CounterWriteRecord = {}; }
void ClearAccountWriteRecord() { AccountWriteRecord = {}; }
void ClearSalesJournalWriteRecord() { SalesJournalWriteRecord = {}; }
void ClearPurchaseJournalWriteRecord() { PurchaseJournalWriteRecord = {}; }
void ClearReceiptsJournalWriteRecord() { ReceiptsJournalWriteRecord = {}; }
void ClearEntryLineWriteRecord() { EntryLineWriteRecord = {}; }
void ClearVatBalanceWriteRecord() { VatBalanceWriteRecord = {}; }
void ClearCustomerDueWriteRecord() { CustomerDueWriteRecord = {}; }
void ClearSupplierDueWriteRecord() { SupplierDueWriteRecord = {}; }
void ClearBankAccountWriteRecord() { BankAccountWriteRecord = {}; }
void ClearBankMovementWriteRecord() { BankMovementWriteRecord = {}; }
void ClearWithholdingWriteRecord() { WithholdingWriteRecord = {}; }
void ClearWithholdingCuWriteRecord() { WithholdingCuWriteRecord = {}; }
void ClearBudgetWriteRecord() { BudgetWriteRecord = {}; }

void CopyCounterValue() { CounterWriteRecord.CounterValue = CounterReadRecord.CounterValue; }

void CopyParamRecord() {
  ParamRecord copy = ParamReadRecord;
  copy.SpareTextArray1[0].clear();
  copy.SpareTextArray2[0].clear();
  copy.SpareTextArray3[0].clear();
  copy.ReminderLetterLines[0].clear();
  copy.SpareNumbers3 = {};
  copy.SpareTexts2 = {};
  ParamWriteRecord = std::move(copy);
}

void CopyAccountRecord() { AccountWriteRecord = withoutSpareFields(AccountReadRecord); }

AccountRecord withoutSpareFields(const AccountRecord& read) {
  AccountRecord copy = read;
  for (double* spare : {&copy.SpareAmount1, &copy.SpareAmount2, &copy.SpareAmount3, &copy.SpareAmount4,
                        &copy.SpareAmount5, &copy.SpareAmount6})
    *spare = 0;
  for (QString* spare : {&copy.SpareText1, &copy.SpareText2, &copy.SpareText3, &copy.SpareText4, &copy.SpareText5,
                         &copy.SpareText6, &copy.SpareText7, &copy.SpareText8, &copy.SpareText9, &copy.SpareText10})
    spare->clear();
  return copy;
}

void CopyBankAccountRecord() { BankAccountWriteRecord = BankAccountReadRecord; }

namespace {
DueDateRecord withoutSpares(const DueDateRecord& read) {
  DueDateRecord copy = read;
  copy.SpareText1.clear();
  copy.SpareText2.clear();
  copy.SpareNumber1 = 0;
  copy.SpareNumber2 = 0;
  return copy;
}
} // namespace

void CopyCustomerDueRecord() { CustomerDueWriteRecord = withoutSpares(CustomerDueReadRecord); }
void CopySupplierDueRecord() { SupplierDueWriteRecord = withoutSpares(SupplierDueReadRecord); }

void CopyAssetRecord() { AssetWriteRecord = AssetReadRecord; }

} // namespace zenfo
