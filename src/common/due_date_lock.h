// The lock of one due date of "sd" or "sf", taken by every window that rewrites or deletes due
// dates (a change, a deletion, a payment, a cancelled movement, a revised document), so that no
// two workstations rewrite one due date unseen. Whoever holds it re-reads the record after the
// lock is granted.
//
// The lock waits as every record lock does (short pauses, the question after 30 seconds) and
// nests within this program as the counter locks do: a procedure may lock a due date its caller
// holds, and its unlock leaves the caller's lock in place. The lock goes with the handle it was
// taken on when that file is closed, so a holder keeps the file open until it has unlocked.
// Several due dates are locked in one order, by file ("sd" before "sf") and then by key
// (WorkSession::lockDueDates).
#pragma once

#include "common/records/due_date_record.h"
#include "common/record_lock_wait.h"
#include "common/records/table.h"

#include <QString>

namespace zenfo {

// Refused when the operator gave up waiting or the lock cannot be had (waitForLock); nothing is
// reported.
LockWait lockDueDate(const Table<DueDateRecord>& dues, const QString& key);
void unlockDueDate(const Table<DueDateRecord>& dues, const QString& key);

} // namespace zenfo
