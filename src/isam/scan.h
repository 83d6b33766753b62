// How a range scan (isam::scan, declared in isam.h) shares the file with writers.
//
// On a shared folder the files run in rollback-journal mode, where a commit waits for every
// reader. A report composes its pages inside the scan's visitor, so a scan that kept its read
// lock from its first record to its last would keep every save of every workstation waiting for
// the whole report. A scan therefore takes the rows of its range under a read transaction in
// batches and hands each batch to the visitor after that transaction has ended: another
// process's commit waits only while a batch is taken, never while the caller works on the rows.
//
// Memory: a batch ends after kScanBatchRows rows of the range have been stepped (the rows a
// match or wantedKeys passes over count too, so a writer's wait is bounded however few records
// are handed over) or once the records taken hold kScanBatchBytes bytes of keys and stored
// records, whichever comes first. A scan so holds at most kScanBatchBytes plus one record at a
// time, and a visitor that scans again holds one batch more for each scan it nests.
//
// One state per scan: a range that fits in one batch is read under one transaction. When a later
// batch finds that another connection has committed to the file since the previous one, the
// scan reads again, under the same transaction as the new batch, the rows it has already handed
// over (a key and stored-bytes digest of each, kept as one running value, not the rows
// themselves). When they are all still there, unchanged and nothing has come between them, the
// new state is the scan's state: what was handed over and what follows are both that state, and
// the scan goes on. Otherwise the scan ends with Busy (7) after the records it has already
// handed over, as when another process keeps the file busy: its caller retries or gives up, and
// never gets a mixture of two states. Re-reading the rows handed over keeps a writer waiting
// once per commit it makes during the scan, for as long as reading those rows takes.
//
// Inside a bulk transaction, a unit or a hold (holdReads) the handle already reads under one
// transaction, which the scan must not end: there it steps through the range as one statement
// and hands each record over as it is read.
#pragma once

#include <cstddef>

namespace isam {

inline constexpr size_t kScanBatchRows = 4096;
inline constexpr size_t kScanBatchBytes = size_t(1) << 20;

} // namespace isam
