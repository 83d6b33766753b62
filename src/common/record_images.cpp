#include "common/record_images.h"

#include "common/data_file_images.h"

namespace zenfo {

void clearCompanyWriteRecord() { CompanyWriteRecord = {}; }
void clearVatCodeWriteRecord() { VatCodeWriteRecord = {}; }
void clearParamWriteRecord() { ParamWriteRecord = {}; }
void clearPaymentTermsWriteRecord() { PaymentTermsWriteRecord = {}; }
void clearNotesParamWriteRecord() { NotesParamWriteRecord = {}; }
void clearAgendaWriteRecord() { AgendaWriteRecord = {}; }
void clearNotePageWriteRecord() { NotePageWriteRecord = {}; }
void clearAssetWriteRecord() { AssetWriteRecord = {}; }
void clearPartyDefaultWriteRecord() { PartyDefaultWriteRecord = {}; }
void clearYearStatusWriteRecord() { YearStatusWriteRecord = {}; }
void clearCounterWriteRecord() { CounterWriteRecord = {}; }
void clearAccountWriteRecord() { AccountWriteRecord = {}; }
void clearSalesJournalWriteRecord() { SalesJournalWriteRecord = {}; }
void clearPurchaseJournalWriteRecord() { PurchaseJournalWriteRecord = {}; }
void clearReceiptsJournalWriteRecord() { ReceiptsJournalWriteRecord = {}; }
void clearEntryLineWriteRecord() { EntryLineWriteRecord = {}; }
void clearVatBalanceWriteRecord() { VatBalanceWriteRecord = {}; }
void clearCustomerDueWriteRecord() { CustomerDueWriteRecord = {}; }
void clearSupplierDueWriteRecord() { SupplierDueWriteRecord = {}; }
void clearBankAccountWriteRecord() { BankAccountWriteRecord = {}; }
void clearBankMovementWriteRecord() { BankMovementWriteRecord = {}; }
void clearWithholdingWriteRecord() { WithholdingWriteRecord = {}; }
void clearWithholdingCuWriteRecord() { WithholdingCuWriteRecord = {}; }
void clearBudgetWriteRecord() { BudgetWriteRecord = {}; }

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
