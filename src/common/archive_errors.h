// Reporting a failed keyed-file call. The caller hands over the call's status and names the
// operation, the archive and its call site (the position); a non-zero status is beeped, shown
// and written to the activity log. Nothing is thrown and nothing is undone: the caller goes on
// and tests the status where its next step depends on the outcome.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace zenfo {

// Operation codes.
enum ArchiveOperation : int16_t {
  OpCreate = 1, // "creazione archivi"
  OpOpen = 2,   // "apertura file"
  OpClose = 3,  // "chiusura file"
  OpWrite = 4,  // "registrazione dati"
  OpRead = 5,   // "lettura dati"
  OpDelete = 6, // "cancellazione dati"
  OpKill = 7,   // "cancellazione archivi"
};

// The names the reports give; empty for a code without one.
QString archiveOperationName(int operation);
QString archiveName(int archive);

// "Errore: " + status, "Operazione: ", "Archivio: " and "Posizione: ", joined by a carriage
// return, each number with a leading blank: the text of the failure box. A read, or an open,
// that did not finish because another workstation kept the file busy (7) or because the file is
// damaged (20) also says so after a blank line, and what to do (unfinishedReadText).
QString archiveErrorText(int16_t status, int16_t operation, int16_t archive, int16_t position);
// Why a read ended with `status` and what to do, in the operator's words; empty for a status
// other than 7 and 20. The one text every report, print and file that did not finish shows.
QString unfinishedReadText(int16_t status);

struct ArchiveStatusBox {
  QString prompt;
  QString title;  // empty for the program's own title
};
// The box some statuses show before the failure box (style 16): 12 "OUT OF MEMORY" under the
// program's title, 11, 13, 14 and 18 under "Errore".
std::optional<ArchiveStatusBox> archiveStatusBox(int16_t status);

// A program with boxes of its own reports through its own procedure: while set, every
// ReportArchiveError with a non-zero status goes to it instead. Returns the previous one.
using ArchiveErrorReporter = std::function<void(int16_t status, int16_t operation, int16_t archive, int16_t position)>;
ArchiveErrorReporter setArchiveErrorReporter(ArchiveErrorReporter reporter);

// With status 0 does nothing. Otherwise: a beep; the box of the status when it has one
// (12 "OUT OF MEMORY", 11 "DISCO PIENO", 13 "ERRORE DOS", 14 "ERRORE DISCO", 18 "TROPPI FILE
// APERTI"); unless the operation is a close, the box naming status, operation, archive and
// position; then the activity-log entry. IsamStatus is neither read nor changed.
void ReportArchiveError(int16_t status, int16_t operation, int16_t archive, int16_t position);

// A read whose records a report, print or file needs whole (a scan, a walk, a find): true when it
// finished (0); otherwise its failure is reported as a read at `position`, and the caller goes on
// to produce nothing rather than a total of part of the file.
[[nodiscard]] bool readFinished(int16_t status, int16_t archive, int16_t position);

} // namespace zenfo
