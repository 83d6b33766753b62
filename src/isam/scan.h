// How a range scan (isam::scan, declared in isam.h) shares the file with writers.
//
// On a shared folder the files run in rollback-journal mode, where a commit waits for every
// reader. A report composes its pages inside the scan's visitor, so a scan that kept its read
// lock from its first record to its last would keep every save of every workstation waiting for
// the whole report. A scan therefore takes every row of its range under one read transaction,
// copying each as it is stored (key and stored bytes) into rows of its own, ends that
// transaction, and only then decodes the rows and hands them to the visitor: another process's
// commit waits only while the rows are taken, about as long as stepping through them takes,
// never while the caller works on them.
//
// One state per scan: every row comes from that one transaction, so a scan hands over the file
// exactly as one commit left it, whatever other processes commit while its visitor works (what
// they commit is in the next scan). No row is read twice, so a scan costs in proportion to its
// range. A scan ends with Busy (7) only when another process keeps the file locked beyond the
// engine's usual wait before the rows could be taken, and then it hands over nothing.
//
// Memory: the rows are copied into pieces of kScanPieceBytes (a row larger than that gets a piece
// of its own). Up to kScanMemoryBytes of pieces stay in memory; past that bound each piece that
// fills up is written to a temporary file without a name in the system's temporary folder
// ($TMPDIR, else /tmp; the file goes with the scan, or with the process if it is killed) and is
// read back one piece at a time as the rows are handed over. A scan so holds at most
// kScanMemoryBytes plus two pieces, however long its range, and a visitor that scans again holds
// that much more for each scan it nests. Where no temporary file can be made or written (a full
// disk) the rows stay in memory past the bound rather than fail the scan. The pieces of ended
// scans are kept for the next ones, up to kScanMemoryBytes in all, so that a scan copies into
// memory that is already there: a process that has scanned keeps that much.
//
// Inside a bulk transaction, a unit or a hold (holdReads) the handle already reads under one
// transaction, which the scan must not end: there it steps through the range as one statement
// and hands each record over as it is read. Its visitor cannot then close the handle nor end
// that transaction or unit (isam.h): the engine refuses such a call while the scan runs.
#pragma once

#include <cstddef>

namespace isam {

inline constexpr size_t kScanMemoryBytes = size_t(16) << 20;
inline constexpr size_t kScanPieceBytes = size_t(1) << 20;

namespace detail {

// Test seams. The memory bound of the scans to come (0: kScanMemoryBytes again); a bound below
// eight pieces makes the pieces an eighth of it (4 KiB at least), so that a small range spills
// over many of them.
void setScanMemoryBound(size_t bytes);
// The bytes scans of this process have written to temporary files so far.
size_t scanBytesSpilled();

} // namespace detail

} // namespace isam
