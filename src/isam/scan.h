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
// starts it goes whole: the rest under that one transaction; and at once at a start that a gap
// passed with no commit came before (a workstation saving now and then: another try would most
// likely be thrown away at its next save, after as much taking).
//
// A whole take copies the file once the rest of its range would cost it more than the copy, and at
// the latest once it has cost that much, both counted in pages the take reads (its connection's
// cache misses: the commit that sent it whole emptied the cache). The copy costs the file's pages
// over kScanCopyPagesPerPageRead, the pages a copy goes through while a cold take reads one (7-9
// here, at loads 3 to 30): a load slows both sides alike, where a price in milliseconds is wrong by
// the load and a rate from the last copy by the chance that copy met. The rest is judged, from
// kScanTakePartTime on, at the pace of its last few dozen pages' reads and on how far the row under
// way lies between the range's first and last rows (a seek to each as it goes whole; their order
// values, numbers by value, or their keys where the values are one: progressBetween): rows bunched
// at the end are judged at the bunch's pace. Rows bunched ahead, or parted only past fifteen
// digits' worth of characters after the ends' shared prefix, are misjudged, and copy at the latest.
// When a part ends, when a take goes whole and when it copies is decided in one small object over
// those figures alone (take_policy.h); the take only reads them and asks it.
// It copies every page up to the count the header gives, a committed state under the lock,
// into a temporary file that never has a name (SQLite opens it through its descriptor's path in
// /proc, vfs.cpp), so that it goes with the take or with a killed process. The lock then goes, the
// rows taken so far are dropped (the copy holds the state they came from), and the whole range is
// handed over straight from the copy as it is read: the copy is the scan's alone and locks nothing,
// so the visitor may work meanwhile. It is opened read-only and immutable through the engine's VFS
// (a page whose sum fails ends the scan as in the file). Where no copy can be made (no temporary
// folder, a full disk, a read that fails) the take holds the rest of its range: a report ends.
//
// The bound. A save waits for one part of another process's take; for a take gone whole, for
// kScanTakePartTime and then the lesser of the rest and the copy as far as they are judged right;
// however the rows are spread, for the copy's price in reads and then the copy; without a copy,
// for the rest. A take steps at most kScanTakeRestarts parts' rows more than its range, however
// often others commit. Nothing bounds the wait by a constant in rollback-journal mode: a reader's
// one state is held under its lock or copied under it, and both grow with what is read. What it
// costs: room in the temporary folder for a copy of the file while such a scan lasts (the rows it
// spilled before go when the copy is made, so a scan holds there at most the larger of the two); on
// a shared folder the copy is a read of the whole file over the network under the lock (a block at
// a time, where the take reads page by page). Every row comes from one state, so a scan hands over
// the file exactly as one commit left it, whatever other processes commit while its visitor works.
// A take goes on after the last row it stepped through statements the index seeks to it, so a scan
// not started again costs in proportion to its range. A scan ends with Busy (7) only when another
// process keeps the file locked beyond the engine's usual wait, and then it hands over nothing.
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
inline constexpr int kScanCopyPagesPerPageRead = 8;

namespace detail {

// Test seams, each enrolled (platform/seam.h) and answering the value it replaces. The memory
// bound of the scans to come (0: kScanMemoryBytes again); a bound below eight pieces makes the
// pieces an eighth of it (4 KiB at least), so that a small range spills over many of them.
size_t setScanMemoryBound(size_t bytes);
// How the takes go: parts of `partRows` rows stepped (0: kScanTakePartTime of taking), a call
// between two parts with no read transaction open, a copy of the file after `copyAfterRows` rows
// of a whole take (0: when the take judges it due), and a call once the copy is made.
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
