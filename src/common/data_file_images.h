// The names the program reaches the shared data files and the context's records by. Each is the
// working context's own (working_context.h): a handle is filled by its file's open and emptied (0)
// by its close; a window that works on another year's or company's file opens it under a handle
// of its own. The three records are read-only views: the procedures that read them in or change
// them go through the context (editCompany, editParameters, editNotesParameters).
#pragma once

#include "common/working_context.h"

#include <cstdint>

namespace zenfo {

// Global files.
inline int32_t& CompanyFile = workingContext().handle(ContextFileId::Companies);  // "dataz"
inline const CompanyRecord& CompanyReadRecord = workingContext().company();
inline int32_t& VatCodeFile = workingContext().handle(ContextFileId::VatCodes);  // "civa"
inline int32_t& ParamFile = workingContext().handle(ContextFileId::Parameters);  // "param"
inline const ParamRecord& ParamReadRecord = workingContext().parameters();
inline int32_t& PaymentTermsFile = workingContext().handle(ContextFileId::PaymentTerms);  // "cpag"
inline int32_t& NotesParamFile = workingContext().handle(ContextFileId::NotesParameters);  // "parnot"
inline const NotesParamRecord& NotesParamReadRecord = workingContext().notesParameters();

// Per-company files.
inline int32_t& AssetFile = workingContext().handle(ContextFileId::Assets);  // "ba"
inline int32_t& PartyDefaultFile = workingContext().handle(ContextFileId::PartyDefaults);  // "nx"

// Per company-year files.
inline int32_t& YearStatusFile = workingContext().handle(ContextFileId::YearStatus);  // "ct"
inline int32_t& CounterFile = workingContext().handle(ContextFileId::Counters);  // "pr"
inline int32_t& AccountFile = workingContext().handle(ContextFileId::Accounts);  // "pc"
inline int32_t& SalesJournalFile = workingContext().handle(ContextFileId::SalesJournal);  // "iv"
inline int32_t& PurchaseJournalFile = workingContext().handle(ContextFileId::PurchaseJournal);  // "ia"
inline int32_t& ReceiptsJournalFile = workingContext().handle(ContextFileId::ReceiptsJournal);  // "ic"
inline int32_t& EntryLineFile = workingContext().handle(ContextFileId::EntryLines);  // "tt"
inline int32_t& VatBalanceFile = workingContext().handle(ContextFileId::VatBalances);  // "si"
inline int32_t& CustomerDueFile = workingContext().handle(ContextFileId::CustomerDues);  // "sd"
inline int32_t& SupplierDueFile = workingContext().handle(ContextFileId::SupplierDues);  // "sf"
inline int32_t& BankAccountFile = workingContext().handle(ContextFileId::BankAccounts);  // "cc"
inline int32_t& BankMovementFile = workingContext().handle(ContextFileId::BankMovements);  // "cx"
inline int32_t& WithholdingFile = workingContext().handle(ContextFileId::Withholding);  // "ra"
inline int32_t& WithholdingCuFile = workingContext().handle(ContextFileId::WithholdingCu);  // "Kra"
inline int32_t& BudgetFile = workingContext().handle(ContextFileId::Budget);  // "bp"

} // namespace zenfo
