// How a range scan (isam::scan, declared in isam.h) shares the file with writers.
//
// On a shared folder the files run in rollback-journal mode, where a commit waits for every
// reader. A report composes its pages inside the scan's visitor, so a scan that kept its read
// lock from its first record to its last would keep every save of every workstation waiting for
// the whole report. A scan therefore first takes every row of its range, copying each as it is
// stored (key and stored bytes) into rows of its own, and only then decodes the rows and hands
// them to the visitor, with no read transaction open: nobody waits for the visitor.
//
// The take goes in parts, each under a read transaction of its own: a part ends after
// kScanTakePartTime of taking (at the row under way), and before the next one begins a writer that
// has been kept waiting commits (the scan holds back for it as the engine's readers and writers
// take turns). One state per scan: the file's change counter, which every commit raises, is read
// under the first part's read lock and held against each later part's. A commit between two parts
// means the rows taken so far may no longer be the file (in rollback-journal mode no reader sees
// what another's commit changed short of reading it again), so the take starts again from the
// range's start under the transaction that saw the counter move. After kScanTakeRestarts such
// starts it goes whole: the rest under that one transaction. A take that went whole so, a commit
// at every gap, and that at its end (still under its lock) finds a writer begun on its next
// transaction (another connection holds the reserved lock: the one sign of a writer a reader sees
// without waiting) leaves the next take of the same opening of the file whole from its start:
// that writer commits flat out, and starts would only be lost. Any other take gives the next one
// its starts back. The process remembers this for the last few openings it scanned.
//
// A whole take copies the file once it has held its lock as long as the copy would take, the
// file's size at kScanCopyBytesPerMs (a copy from the system's cache on a quiet machine), and never
// before kScanTakeCopyAfter (below that a copy, opened and read cold, costs the report more than
// the writer's wait saves: beside a writer committing flat out, on a machine at load 25, reports
// over 100,000 records that copied after 5 ms ran 4-6x their time alone, 2.7x with this floor).
// It copies
// every page up to the count the header gives, a committed state under the lock, into a
// temporary file that never has a name (SQLite opens it through its descriptor's path in /proc,
// vfs.cpp), so that it goes with the take or with a killed process.
// The lock then goes, the rows taken so far are dropped (the copy holds the state they came
// from), and the whole range is handed over straight from the copy as it is read: the copy is the
// scan's alone and locks nothing, so the visitor may work meanwhile. It is opened read-only and
// immutable through the engine's VFS (a page whose sum fails ends the scan as in the file). Where no copy can be made (no temporary folder, a full disk, a
// read that fails) the part ends all the same and the take goes on in parts, starting again as
// before: beside a writer that never pauses, such a report waits for it to pause.
//
// The bound. A save waits for one part of another process's take, and for a take gone whole at
// most for the lesser of the rest of its range and the copy's time (kScanTakeCopyAfter at least),
// plus the copy: about twice what the cheaper of holding and copying costs, so a short range does
// not copy a large file and a whole one waits about twice a copy of the file, as far as
// kScanCopyBytesPerMs is the copy's real rate (under load, or on a slow disk, it is less). Nothing bounds it by a constant in
// rollback-journal mode: a reader's one state is either held under its lock or copied under it,
// and both grow with what is read. What it costs: room in the temporary folder for a copy of the
// file while such a scan lasts (the rows it spilled before go when the copy is made, so a scan
// holds there at most the larger of the two); on a shared folder the copy is a read of
// the whole file over the network under the lock (a block at a time, where the take reads page by
// page). Every row comes from one state, so a scan hands over the file exactly as one commit left
// it, whatever other processes commit while its visitor works. A take goes on after the last row
// it stepped through statements the index seeks to it, so a scan not started again costs in
// proportion to its range. A scan ends with Busy (7) only when another process keeps the file
// locked beyond the engine's usual wait, and then it hands over nothing. Measured (bench_isam, a
// writer of small units flat out beside reports back to back, three rounds, on a machine at load
// 25): a report held at most 1.00-1.06 times the file in the temporary folder; beside one report
// the writer's median unit was 0.8-1.0x its idle one, its slowest 118 ms, 354 ms and 2.1 s (worst
// round 0.15, 0.56 and 5.4 s) over 100,000, a million and three million records: the copy of a
// 505 MB file is a write of that much to the temporary folder's disk under the lock, which at that
// load goes at a few hundred MB/s.
//
// Memory: the rows are copied into pieces of kScanPieceBytes (a row larger than that gets a piece
// of its own). Up to kScanMemoryBytes of pieces stay in memory; past that bound each piece that
// fills up is written to a temporary file without a name in the system's temporary folder
// ($TMPDIR, else /tmp; the file goes with the scan, or with the process if it is killed) and is
// read back one piece at a time as the rows are handed over. A scan so holds at most
// kScanMemoryBytes plus two pieces, however long its range, and a visitor that scans again holds
// that much more for each scan it nests. A copy of the file passes through the piece that is to
// take the next rows; the connection the copy is read through has SQLite's usual page cache (2 MB
// at most), which goes with the scan. Where no temporary file can be made or written (a full
// disk) the rows stay in memory past the bound rather than fail the scan. The pieces of ended
// scans are kept for the next ones, up to kScanMemoryBytes in all, so that a scan copies into
// memory that is already there: a process that has scanned keeps that much.
//
// Inside a bulk transaction, a unit or a hold (holdReads) the handle already reads under one
// transaction, which the scan must not end: there it steps through the range as one statement
// and hands each record over as it is read. Its visitor cannot then close the handle nor end
// that transaction or unit (isam.h): the engine refuses such a call while the scan runs.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace isam {

inline constexpr size_t kScanMemoryBytes = size_t(16) << 20;
inline constexpr size_t kScanPieceBytes = size_t(1) << 20;
inline constexpr std::chrono::milliseconds kScanTakePartTime{5};
inline constexpr int kScanTakeRestarts = 3;
inline constexpr size_t kScanCopyBytesPerMs = size_t(3) << 20;
inline constexpr std::chrono::milliseconds kScanTakeCopyAfter{50};

namespace detail {

// Test seams, each enrolled (platform/seam.h) and answering the value it replaces. The memory
// bound of the scans to come (0: kScanMemoryBytes again); a bound below eight pieces makes the
// pieces an eighth of it (4 KiB at least), so that a small range spills over many of them.
size_t setScanMemoryBound(size_t bytes);
// How the takes go: parts of `partRows` rows stepped (0: kScanTakePartTime of taking), a call
// between two parts with no read transaction open, a copy of the file after `copyAfterRows` rows
// of a whole take (0: when copyDue says), and a call once the copy is made. Setting them forgets
// which openings' next take goes whole from its start.
struct ScanTakeSettings {
  size_t partRows = 0;
  std::function<void()> betweenParts;
  size_t copyAfterRows = 0;
  std::function<void()> afterCopy;
};
ScanTakeSettings setScanTakeSettings(ScanTakeSettings settings);
// What the scans of this process have put in the temporary folder so far: bytes of rows spilled,
// copies of files made and their bytes.
struct ScanTemporaryUse {
  size_t spilled = 0, copied = 0;
  int copies = 0;
};
ScanTemporaryUse scanTemporaryUse();

} // namespace detail

} // namespace isam
