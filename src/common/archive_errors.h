// Reporting a failed keyed-file call. The caller hands over the call's status and names the
// operation, the archive and its call site (the position); a non-zero status is beeped, shown
// and written to the activity log. Nothing is thrown and nothing is undone: the caller goes on
// and tests the status where its next step depends on the outcome.
#pragma once

#include "isam/isam.h"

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

// Why a keyed-file call ended with `status` and what the operator can do about it, in the
// operator's words: the file missing, its map missing or damaged, the permissions, a damaged
// page, another workstation keeping it busy or having replaced it, a full disk, and so on. Every
// status has one; a status the program does not know says to ask for help with the numbers.
QString archiveFailureReason(isam::Status status);

// "Errore: " + status, "Operazione: ", "Archivio: " and "Posizione: ", joined by a carriage
// return, each number with a leading blank; then, after a blank line, the reason and what to do
// (archiveFailureReason).
QString archiveErrorText(isam::Status status, int16_t operation, int16_t archive, int16_t position);

// The one box a failure shows: for the statuses the system names itself (12 "OUT OF MEMORY",
// 11 "DISCO PIENO", 13 "ERRORE DOS", 14 "ERRORE DISCO", 18 "TROPPI FILE APERTI") that name
// first and style 16, otherwise style 48; then the archiveErrorText.
struct ArchiveErrorBox {
  QString prompt;
  int style = 48;
  QString title;
  bool systemNamed = false;
};
ArchiveErrorBox archiveErrorBox(isam::Status status, int16_t operation, int16_t archive, int16_t position);

// A program with boxes of its own reports through its own procedure: while set, every
// ReportArchiveError with a non-zero status goes to it instead. Returns the previous one.
using ArchiveErrorReporter = std::function<void(isam::Status status, int16_t operation, int16_t archive, int16_t position)>;
ArchiveErrorReporter setArchiveErrorReporter(ArchiveErrorReporter reporter);

// With status 0 does nothing. Otherwise a beep and the failure's box (archiveErrorBox; for a
// close, only when the system names its status), then the activity-log entry. One failure, one box: once an open has failed and been shown, whatever
// else reports the same status on the same archive before the operator's next action (the read
// on the file that did not open, a second try at opening it) goes to the activity log alone, and
// so it does past a program's own reporter. `consequence`, when given, closes the box: what the
// failure stops beyond the operation (the program that cannot start).
// IsamStatus is neither read nor changed.
void ReportArchiveError(isam::Status status, int16_t operation, int16_t archive, int16_t position,
                        const QString& consequence = QString());

// The activity-log entry of a failure alone: for a failure the operator has been told already in
// a box of the operation's own.
void logArchiveError(isam::Status status, int16_t operation, int16_t archive, int16_t position);

// A commit's status, reported when it is not 0: true when the change is in the files, that is
// when it was made (0) or made without the disk's confirmation (isam::NotConfirmed, whose box says
// so and that it is not to be made again). The caller then goes on as after a save, so that the
// operator, told the change stands, does not save it a second time under a second number.
[[nodiscard]] bool commitMade(isam::Status status, int16_t operation, int16_t archive, int16_t position);

// A read whose records a report, print or file needs whole (a scan, a walk, a find): true when it
// finished (0); otherwise its failure is reported as a read at `position`, and the caller goes on
// to produce nothing rather than a total of part of the file.
[[nodiscard]] bool readFinished(isam::Status status, int16_t archive, int16_t position);

} // namespace zenfo
