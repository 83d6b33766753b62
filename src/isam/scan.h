// How a range scan (isam::scan, declared in isam.h) shares the file with writers.
//
// On a shared folder the files run in rollback-journal mode, where a commit waits for every
// reader. A report composes its pages inside the scan's visitor, so a scan that kept its read
// lock from its first record to its last would keep every save of every workstation waiting for
// the whole report. A scan therefore first takes every row of its range, copying each as it is
// stored (key and stored bytes) into rows of its own, and only then decodes the rows and hands
// them to the visitor, with no read transaction open: nobody waits for the visitor.
//
// The take itself goes in parts, each under a read transaction of its own: a part ends after
// kScanTakePartTime of taking (at the row under way), and before the next one begins, a writer
// that has been kept waiting commits (the scan holds back for it as the engine's readers and
// writers take turns). A save so waits for one part of another process's scan, whatever the
// range, unless commits have started that take again too often (below): then for the take as far
// as kScanTakeCopyAfter and a copy of the file.
//
// One state per scan: the file's change counter, which every commit raises, is read under the
// first part's read lock and held against each later part's. A commit between two parts means
// the rows taken so far may no longer be the file: nothing short of reading them again tells what
// another process's commit changed (in rollback-journal mode no reader sees another's pages), so
// the take starts again from the range's start, under the transaction that saw the counter move.
// Under a writer that commits again before every next part this could go on for ever: after
// kScanTakeRestarts such starts the take goes whole, the rest of it under that one transaction.
// A take that went whole so, a commit at every gap, and that at its end (still under its lock)
// finds a writer begun on its next transaction (another connection holds the file's reserved
// lock) leaves the next take of the same opening of the file whole from its start: that writer
// commits flat out, and starts would only be lost. Any other take, one that ended in parts, one
// with a gap no commit came in, one for which no writer waited at its end (a take whole from its
// start included), gives the next take its kScanTakeRestarts starts back. The process remembers
// this for the last few openings it scanned.
// A whole take that has held its read lock for kScanTakeCopyAfter copies the file itself: every
// page up to the count its header gives, which under the read lock is a committed state (SQLite
// has played back any journal a crash left before the lock was granted), read in blocks of a
// piece into a temporary file without a name beside the spilled pieces. The read transaction
// then ends, the writer goes on, and the take reads the rest of the range, after the last row it
// stepped, from the copy, opened read-only and immutable with no lock, through the engine's VFS:
// a page of the copy whose sum fails ends the scan as that page would in the file. A writer so
// waits at most kScanTakeCopyAfter and the copy, however long the range. The copy goes with the
// take, or with the process if it is killed: it never has a name, not even while SQLite opens it
// (through its descriptor's path in /proc, vfs.cpp). Where no copy can be made (no temporary
// folder, a file system without unnamed files, a full disk, a read that fails) the take goes on
// under its lock, and the writer waits for the whole take as every save did before takes went in
// parts. Either way every row comes from one state, so a scan hands over the file exactly as one
// commit left it, whatever other processes commit while its visitor works (what they commit is in
// the next scan). A take goes on after the last row it stepped through statements the index seeks
// to it, so a scan that is not started again costs in proportion to its range. A scan ends with
// Busy (7) only when another process keeps the file locked beyond the engine's usual wait, and
// then it hands over nothing.
//
// Why these bounds (bench_isam, beside reports run back to back over files of 100,000 to three
// million records, and a writer of small units). A workstation that saves now and then waits for
// one part instead of a whole take, as long as its commits start the take again fewer than
// kScanTakeRestarts times. A writer that commits flat out moves the counter at every gap, so each
// take goes whole after its starts: short of reading the rows again, which under one lock is the
// whole take, nothing proves that another process's commit left the rows taken alone. Beside such
// a writer the copy bounds its wait: the whole take of three million records (a 669 MB file)
// takes 0.8 s and a copy of the file 0.2 s, so its slowest unit went from 1.27 s to 0.37 s, and
// from 0.44 s to 0.18 s at a million records. Parts of 5 ms rather than 10 ms: at 100,000 records
// a take lasts about two parts of 10 ms, and under that writer every start wasted half of it;
// with parts of 5 ms the report beside it took about 50 ms instead of 67 ms (23-40 ms alone) and
// the writer's median unit 1.5-2.7x its idle one instead of 2.6-4.1x, while a taken scan of
// 100,000 records alone took the same 35 ms. One start before the take goes whole saved the report
// another 8 ms at 100,000 records, but would let a single save in a long take make it go whole and
// copy the file; two saved nothing. What the copy costs: room for a copy of the whole file in the
// temporary folder while the take lasts, and the reading of every page of the file, the range's
// or not, under the lock; a take that ends within kScanTakeCopyAfter never copies, so a short
// range never copies a large file. On a shared folder the copy reads the file a block at a time,
// where the take reads it page by page. Beside a writer committing flat out the starts before the
// take goes whole are time lost, at every take: the report at 100,000 records ran 2.2-3.1x its
// time alone (46-67 ms, 20-21 ms alone). One start instead of kScanTakeRestarts after a take that
// went whole brought it to 35-55 ms (1.7-2.6x), but the writer's median unit went from 2.2-3.2x to
// 3.0-3.7x its idle one in most runs; a first part of 1 ms after such a take saved nothing (a
// writer between two units lets that gap pass quietly, and the next take has its starts again).
// Whole from its start after a take a writer waited for at its end, the report ran 29-33 ms
// (1.45-1.57x) in most runs and 46-50 ms (2.2-2.4x) in the others, as against 46 and 62-67 ms
// before in the same two kinds of run, and the writer's median unit was 1.0-1.8x its idle one;
// its slowest (30-48 ms at 100,000 records, 147-207 ms at a million, 338-428 ms at three million)
// is the whole take's, bounded by the copy as before. What is left beside such a writer is the
// reading of the file's pages again after each of its commits: SQLite drops its cache when the
// file has changed. The engine's VFS reads those pages ahead, 64 KiB at a time under the read
// lock (vfs.cpp), which took the report beside the writer at a million records from 410-550 ms to
// 355-370 ms and at 100,000 records by about a millisecond. Measured with the reports alone and
// beside the writer taking turns in three rounds (the same report's time drifts by half within a
// run on a shared machine, and in two phases one after the other that drift weighed on the
// writer's side in about half the runs), in three full runs the report beside the writer ran
// 1.20-1.39x its time alone at 100,000 records, 0.99-1.07x at a million and 1.01-1.46x at three
// million; the writer's median unit 0.95-1.42x its idle one, its slowest 28-39 ms, 139-153 ms and
// 258-307 ms. The reserved lock is the one sign of a writer that a reader can see without
// waiting: it reads no pages and costs a lock test.
//
// Memory: the rows are copied into pieces of kScanPieceBytes (a row larger than that gets a piece
// of its own). Up to kScanMemoryBytes of pieces stay in memory; past that bound each piece that
// fills up is written to a temporary file without a name in the system's temporary folder
// ($TMPDIR, else /tmp; the file goes with the scan, or with the process if it is killed) and is
// read back one piece at a time as the rows are handed over. A scan so holds at most
// kScanMemoryBytes plus two pieces, however long its range, and a visitor that scans again holds
// that much more for each scan it nests. A copy of the file passes through the piece that is to
// take the next rows; the connection a take reads its copy through has SQLite's usual page cache
// (2 MB at most), which goes with the take. Where no temporary file can be made or written (a full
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
inline constexpr std::chrono::milliseconds kScanTakeCopyAfter{50};

namespace detail {

// Test seams. The memory bound of the scans to come (0: kScanMemoryBytes again); a bound below
// eight pieces makes the pieces an eighth of it (4 KiB at least), so that a small range spills
// over many of them.
void setScanMemoryBound(size_t bytes);
// The bytes scans of this process have written to temporary files so far.
size_t scanBytesSpilled();
// Parts of a take of this many rows stepped (0: kScanTakePartTime of taking again), and a call
// made between two parts of a take, with no read transaction open (empty: none).
void setScanTakePartRows(size_t rows);
void setBetweenScanTakeParts(std::function<void()> call);
// A whole take copies the file after this many rows stepped (0: after kScanTakeCopyAfter of
// taking), and a call made once it has, with no read transaction open (empty: none).
void setScanTakeCopyAfterRows(size_t rows);
void setAfterScanTakeCopy(std::function<void()> call);
// Forgets which openings' next take goes whole from its start: each has kScanTakeRestarts again.
void forgetScanTakesWholeFromStart();

} // namespace detail

} // namespace isam
