// Opening and closing the data files the windows use around their work, and creating the files
// of the optional features (bank and cash, assets, withholding, forecast budget, party defaults)
// the first time they are needed.
//
// Every procedure works on the working context's shared handles and leaves the status of
// its last keyed-file call in IsamStatus; opens, creates and closes are reported through
// ReportArchiveError under the file's archive code and the position given here. A handle is
// valid from a successful open until its close: a failed open leaves it 0 and a close sets it
// back to 0, so a stale number never closes a handle the engine has since given to another file.
// Closing a handle that is 0 does nothing: the failed open was reported already.
#pragma once

#include "isam/isam.h"

#include <cstdint>
#include <string_view>

namespace zenfo {

// Opens the file of `prefix`, named for the data directory, company and year in use, into
// `handle`, and reports the open (operation 2) at `position`. Returns the open's status.
isam::Status openDataFile(std::string_view prefix, int32_t& handle, int16_t position);
// Closes `handle` and reports a failed close (operation 3) at `position`, which is all that can be
// done with one: the handle is 0 afterwards either way. The status is kept for the procedures
// that leave it in IsamStatus (WorkingContext::lastCloseStatus).
void closeDataFile(std::string_view prefix, int32_t& handle, int16_t position);

void OpenParamFile();                // "param", 1310
void CloseParamFile();               //          1313
void OpenPaymentTermsFile();         // "cpag", 21
void ClosePaymentTermsFile();        //         40
void OpenNotesParamFile();           // "parnot", 1310
void CloseNotesParamFile();          //           1313
void OpenPurchaseJournalFile();      // "ia", 23
void ClosePurchaseJournalFile();     //       42
void OpenReceiptsJournalFile();      // "ic", 24
void CloseReceiptsJournalFile();     //       43
void OpenSalesJournalFile();         // "iv", 25
void CloseSalesJournalFile();        //       44
void OpenCustomerDueFile();          // "sd", 32
void CloseCustomerDueFile();         //       50
void OpenSupplierDueFile();          // "sf", 33
void CloseSupplierDueFile();         //       51
void OpenVatBalanceFile();           // "si", 34
void CloseVatBalanceFile();          //       52
void OpenEntryLineFile();            // "tt", 36
void CloseEntryLineFile();           //       54

// The bank pair "cc" and "cx" of the working year, made sure of first (EnsureBankFiles).
void OpenBankAccountFile();          // "cc", 1318
void CloseBankAccountFile();         //       1318
void OpenBankMovementFile();         // "cx", 1318
void CloseBankMovementFile();        //       1318

// The company's assets "ba" and the year's withholding file "ra", made sure of first
// (EnsureAssetFiles).
void OpenAssetFile();                // "ba", 9722
void CloseAssetFile();               //       3008
void OpenWithholdingFile();          // "ra", 9721
// "ra" alone, made when missing (with its counter when absent): for readers that must not make
// the assets file beside it. Returns the open's status.
isam::Status openWithholdingFileAlone();
void CloseWithholdingFile();         //       3008

// The year's "Kra": a missing file is created (its status not reported) and opened again; the
// status of the last open is reported at 29.
void OpenWithholdingCuFile();
void CloseWithholdingCuFile();       // 1318

// A missing "bp" (year) or "nx" (company) is created, reported at 21340 or 4338, and opened
// again; any other failed first open is reported (21721, 9721) and creates nothing.
void OpenBudgetFile();
void CloseBudgetFile();              // 3008
void OpenPartyDefaultFile();
void ClosePartyDefaultFile();        // 3008

// Makes sure the working year has its bank files "cc" and "cx". When either is missing, only the
// missing one is created (reported at 678 and 679), the movement counter "mcc" is written as 0
// unless the counters file already has it, and a newly created "cc" gets the cash account
// "99999" "Cassa contante". An existing file or counter is never reset. The presence tests are
// not reported: any status but "missing" counts as present, so a damaged or locked file is never
// made again. Needs "pr" open in the working context.
void EnsureBankFiles();

// The same for the company's "ba" and the year's "ra" (created at 2339 and 2340), seeding the
// counters "mra" and "ba" when absent.
void EnsureAssetFiles();

} // namespace zenfo
