// Preparing the shared write images (data_file_images.h) before a write.
//
// A new record starts from a cleared write image: Clear<File>WriteRecord() empties every field,
// so nothing of the record written before goes out with the new one.
//
// A change of a record reads it into the read image, copies the read image into the write image,
// edits the write image and rewrites it. The copies below carry the fields the program works
// with; the spare fields they leave out are read and set by no window, and a rewritten record
// carries them empty or zero whatever the write image held before.
#pragma once

#include "common/records/account_record.h"

namespace zenfo {

void clearCompanyWriteRecord();
void clearVatCodeWriteRecord();
void clearParamWriteRecord();
void clearPaymentTermsWriteRecord();
void clearNotesParamWriteRecord();
void clearAgendaWriteRecord();
void clearNotePageWriteRecord();
void clearAssetWriteRecord();
void clearPartyDefaultWriteRecord();
void clearYearStatusWriteRecord();
void clearCounterWriteRecord();
void clearAccountWriteRecord();
void clearSalesJournalWriteRecord();
void clearPurchaseJournalWriteRecord();
void clearReceiptsJournalWriteRecord();
void clearEntryLineWriteRecord();
void clearVatBalanceWriteRecord();
void clearCustomerDueWriteRecord();
void clearSupplierDueWriteRecord();
void clearBankAccountWriteRecord();
void clearBankMovementWriteRecord();
void clearWithholdingWriteRecord();
void clearWithholdingCuWriteRecord();
void clearBudgetWriteRecord();

// CounterWriteRecord.CounterValue := CounterReadRecord.CounterValue. The text is not copied: the
// counter goes back with the text the write image holds.
void CopyCounterValue();

// Every field, but element 0 of the three spare text arrays and of ReminderLetterLines, the spare
// numbers before PreviewZoom and the nine spare texts at the end.
void CopyParamRecord();
// Fields 1 to 19 and 26 to 31: not the six spare numbers 20 to 25 nor the spare texts 32 to 41.
void CopyAccountRecord();
// The account as a rewrite carries it: the record without those spare fields.
AccountRecord withoutSpareFields(const AccountRecord& read);
// All 17 fields.
void CopyBankAccountRecord();
// Fields 1 to 9 (InvoiceNumber to MovementKey), without the spares after them.
void CopyCustomerDueRecord();
void CopySupplierDueRecord();
// All 33 fields, every element (0 to 60) of the plan arrays.
void CopyAssetRecord();

} // namespace zenfo
