// The handle and the two record images of every data file. Each file has one handle, filled by
// its open and emptied (0) by its close, a read image that every read of the file fills and a
// write image that every write sends. They live for the whole run and every window shares them;
// a window that works on another year's or company's file opens it under a handle of its own and
// still uses these images.
//
// A new record starts from a cleared write image (see record_images.h): a writer never sends
// fields left over from the record written before.
#pragma once

#include "common/records/account_record.h"
#include "common/records/asset_record.h"
#include "common/records/bank_records.h"
#include "common/records/budget_record.h"
#include "common/records/coding_records.h"
#include "common/records/company_records.h"
#include "common/records/due_date_record.h"
#include "common/records/journal_records.h"
#include "common/records/office_records.h"
#include "common/records/param_record.h"
#include "common/records/vat_balance_record.h"
#include "common/records/withholding_records.h"

#include <cstdint>

namespace zenfo {

// Global files.
inline int32_t CompanyFile = 0; // "dataz"
inline CompanyRecord CompanyReadRecord;
inline CompanyRecord CompanyWriteRecord;

inline int32_t VatCodeFile = 0; // "civa"
inline VatCodeRecord VatCodeReadRecord;
inline VatCodeRecord VatCodeWriteRecord;

inline int32_t ParamFile = 0; // "param"
inline ParamRecord ParamReadRecord;
inline ParamRecord ParamWriteRecord;

inline int32_t PaymentTermsFile = 0; // "cpag"
inline PaymentTermsRecord PaymentTermsReadRecord;
inline PaymentTermsRecord PaymentTermsWriteRecord;

inline int32_t NotesParamFile = 0; // "parnot"
inline NotesParamRecord NotesParamReadRecord;
inline NotesParamRecord NotesParamWriteRecord;

inline int32_t AgendaFile = 0; // "gg"
inline AgendaRecord AgendaReadRecord;
inline AgendaRecord AgendaWriteRecord;

inline int32_t NotePageFile = 0; // "nn"
inline NotePageRecord NotePageReadRecord;
inline NotePageRecord NotePageWriteRecord;

// Per-company files.
inline int32_t AssetFile = 0; // "ba"
inline AssetRecord AssetReadRecord;
inline AssetRecord AssetWriteRecord;

inline int32_t PartyDefaultFile = 0; // "nx"
inline PartyDefaultRecord PartyDefaultReadRecord;
inline PartyDefaultRecord PartyDefaultWriteRecord;

// Per company-year files.
inline int32_t YearStatusFile = 0; // "ct"
inline YearStatusRecord YearStatusReadRecord;
inline YearStatusRecord YearStatusWriteRecord;

inline int32_t CounterFile = 0; // "pr"
inline CounterRecord CounterReadRecord;
inline CounterRecord CounterWriteRecord;

inline int32_t AccountFile = 0; // "pc"
inline AccountRecord AccountReadRecord;
inline AccountRecord AccountWriteRecord;

// "pc" as data versions before 9 wrote it; only read, by the chart upgrade.
inline int32_t OldAccountFile = 0;
inline OldAccountRecord OldAccountReadRecord;

inline int32_t SalesJournalFile = 0; // "iv"
inline SalesJournalRecord SalesJournalReadRecord;
inline SalesJournalRecord SalesJournalWriteRecord;

inline int32_t PurchaseJournalFile = 0; // "ia"
inline PurchaseJournalRecord PurchaseJournalReadRecord;
inline PurchaseJournalRecord PurchaseJournalWriteRecord;

inline int32_t ReceiptsJournalFile = 0; // "ic"
inline ReceiptsJournalRecord ReceiptsJournalReadRecord;
inline ReceiptsJournalRecord ReceiptsJournalWriteRecord;

inline int32_t EntryLineFile = 0; // "tt"
inline EntryLineRecord EntryLineReadRecord;
inline EntryLineRecord EntryLineWriteRecord;

inline int32_t VatBalanceFile = 0; // "si"
inline VatBalanceRecord VatBalanceReadRecord;
inline VatBalanceRecord VatBalanceWriteRecord;

inline int32_t CustomerDueFile = 0; // "sd"
inline DueDateRecord CustomerDueReadRecord;
inline DueDateRecord CustomerDueWriteRecord;

inline int32_t SupplierDueFile = 0; // "sf"
inline DueDateRecord SupplierDueReadRecord;
inline DueDateRecord SupplierDueWriteRecord;

inline int32_t BankAccountFile = 0; // "cc"
inline BankAccountRecord BankAccountReadRecord;
inline BankAccountRecord BankAccountWriteRecord;

inline int32_t BankMovementFile = 0; // "cx"
inline BankMovementRecord BankMovementReadRecord;
inline BankMovementRecord BankMovementWriteRecord;

inline int32_t WithholdingFile = 0; // "ra"
inline WithholdingRecord WithholdingReadRecord;
inline WithholdingRecord WithholdingWriteRecord;

inline int32_t WithholdingCuFile = 0; // "Kra"
inline WithholdingCuRecord WithholdingCuReadRecord;
inline WithholdingCuRecord WithholdingCuWriteRecord;

inline int32_t BudgetFile = 0; // "bp"
inline BudgetRecord BudgetReadRecord;
inline BudgetRecord BudgetWriteRecord;

} // namespace zenfo
