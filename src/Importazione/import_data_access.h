// The import tool's own handling of the data files: its report of a failed keyed-file call, shown
// in the platform's boxes and kept in no activity log, the date check of the supplier's birth
// date, and the opening of the chosen company-year's accounts and counters files.
#pragma once

#include "isam/isam.h"

#include <QString>

#include <cstdint>

namespace zenfo {

inline const QString ImportTitle = QStringLiteral("Importazione dati");

// Reports a call that returned `status`: nothing for 0; otherwise a beep and the failure's one
// box (archiveErrorBox), closes included.
void showArchiveStatus(isam::Status status, int16_t operation, int16_t archive, int16_t position);
// The same for IsamStatus.
void ShowArchiveError(int16_t operation, int16_t archive, int16_t position);

// From now on the shared procedures' reports (ReportArchiveError) go through ShowArchiveError.
void installToolArchiveErrorReport();

// Whether `text` is a valid "dd/mm/yyyy" date of the years 1850 to 2100 (Gregorian leap years).
// The blank masks and texts whose leading number is 0, or that begin with no number, are made
// empty and refused. A refusal beeps and shows "La data inserita non è valida" (48, "Errore").
bool CheckDateInWideRange(QString& text);

// Opens "pc" and "pr" of CompanyCode and WorkYear in the working context (reported at 23 and
// 25), closing first whatever an earlier "OK" left open in them.
void OpenAccountFile();
void OpenCounterFile();
// Both opens, each tried and reported as above: 0 when both files opened, otherwise the status of
// the first that failed.
isam::Status openImportYearFiles();
// Closes the accounts and counters files, when open.
void closeImportYearFiles();

} // namespace zenfo
