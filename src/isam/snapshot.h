// One state of several data files at once, copied for a backup.
//
// A backup that copied the files one after another while other workstations registered would
// take a registration's journal from before its commit and its due dates from after it: a set
// that was never the books at any moment. Here every file of the set is held under a read
// transaction at the same time, the read locks taken in canonical-name order, the order in
// which a unit takes its files' write locks and commits them: a unit that has begun its commit
// on one of the files is waited for whole, and one that has not cannot commit on any of them
// until the copy ends. So the set is what a unit's commit left, never part of one. Each data
// file's bytes are copied through the engine's own file, page by page with every page's sum
// checked, from under its transaction; nothing is compressed while the locks are held, so
// writers wait only as long as the bytes take to copy.
#pragma once

#include "isam/isam.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace isam {

// A file open on `handle` whose database (.ISD) bytes go to the new file `target`.
struct HeldCopy {
  int32_t handle = 0;
  std::string target;
};

// Copies every file of `copies` as one state of them all (see above). Ok, or the status of the
// first file that failed (its place in `copies` in `failed`): Busy when another process kept it
// busy past the engine's time-out, Corrupt for a page whose sum does not hold, DiskFull (the disk
// full) or IoError when the target cannot be written. Nothing is held afterwards either way; a
// target written before a failure is left for the caller to remove.
[[nodiscard]] Status copyAsOneState(const std::vector<HeldCopy>& copies, std::size_t& failed);

namespace detail {

// Test seam, enrolled (platform/seam.h) and answering the write it replaces: the write each piece
// of a copy goes through, as the system's write(2) answers (empty: that write itself), so that a
// test can break writes off as a signal does.
std::function<ssize_t(int fd, const void* data, size_t size)> setCopyWrite(
    std::function<ssize_t(int fd, const void* data, size_t size)> write);

} // namespace detail

} // namespace isam
