// What the start and the end of a run do with the data directory: the working folders made at
// every start, the backup reminder at exit and the close-down that ends every run.
#pragma once

#include <functional>

namespace zenfo {

// Makes "Temp", "Immagini", "Spesometro", "CU2015" and "CU2015/Dati" in DataPath, in that order.
// Folders that exist, or cannot be made, are passed over without a word. The staged files killed
// saves left there and in DataPath go, but those a live save holds (whole_file.h).
void MakeDataFolders();

// At exit: when the last backup of the company and year in use ("BK.DAT", the date as
// "dd/mm/yyyy") is BackupReminderDays days old or more, or none is recorded (no file, an empty
// file, or a text that is not a date), maximises the main window and asks whether to back up
// now; "SI" opens the backup window. A backup dated after TodayText is not old.
void BackupReminder();

// How BackupReminder opens the backup window, modally; the shell sets it. Until it is set a
// "SI" opens nothing.
void setBackupWindowOpener(std::function<void()> opener);
// How BackupReminder brings the main window up, maximised, before it asks; the program sets it.
// Until it is set the question comes alone.
void setMainWindowMaximiser(std::function<void()> maximise);

// The last thing a run does: closes the companies, VAT-code, year-status, accounts and counters
// files (each failure beeped and logged, and the next file closed anyway), then writes "www" in
// the data directory: the name of the company in use and a line end, read by the company choice
// at the next start. The hourglass shows meanwhile.
void CloseDown();

} // namespace zenfo
