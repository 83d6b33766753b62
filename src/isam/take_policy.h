// When a take's part ends and when a take gone whole copies the file (scan.h tells why): the whole
// decision, apart from the reading. It holds no connection and reads no clock: the loop that takes
// hands it the rows a part has stepped and, when asked, the time gone, the pages read and how far
// the row under way lies in the range, so that a table of such figures tests it (take_policy_test).
// It knows nothing of the scan: the scan hands it its limits (scan.h's constants).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace isam::detail {

// What a take is allowed: the time a part takes, the starts after which it goes whole, and the
// pages a copy of the file goes through while a take reads one.
struct TakeLimits {
  std::chrono::steady_clock::duration partTime;
  int restarts = 0;
  int64_t copyPagesPerPageRead = 1;
};

class TakePolicy {
 public:
  using Duration = std::chrono::steady_clock::duration;

  explicit TakePolicy(TakeLimits limits) : limits_(limits) {}

  // The tests' settings (ScanTakeSettings): parts of `partRows` rows (0: of the part's time) and
  // a copy after `copyAfterRows` rows of a whole take (0: when it is judged due).
  void setRows(size_t partRows, size_t copyAfterRows) {
    partRows_ = partRows;
    copyAfterRows_ = copyAfterRows;
  }

  // A take starts again, a gap with no commit before this start or not: whether it goes whole,
  // at its `restarts`-th start or at once after such a gap (another try would most likely
  // be thrown away at the next save).
  bool startsAgain(bool afterQuietGap) {
    whole_ = ++restarts_ >= limits_.restarts || afterQuietGap;
    return whole_;
  }
  bool whole() const { return whole_; }

  // A take gone whole over a file of `filePages` pages: the copy is priced in pages the take reads
  // (a copy goes through `copyPagesPerPageRead` pages while a cold take reads one), and the
  // judgement starts afresh.
  void wentWhole(int64_t filePages) {
    price_ = filePages / limits_.copyPagesPerPageRead;
    readAtLook_ = -1;
    doneAtLook_ = 0;
  }
  // No copy could be made: the take holds the rest of its range.
  void forgoCopy() { price_ = 0; }

  // Whether a part that has not gone whole ends at its `stepped`-th row (from 1); `elapsed()` the
  // time since the part began, read only every kLookRows rows.
  template <class Elapsed>
  bool partEnds(size_t stepped, Elapsed&& elapsed) const {
    if (partRows_) return stepped >= partRows_;
    return stepped % kLookRows == 0 && elapsed() >= limits_.partTime;
  }

  // Whether a take gone whole copies the file at its `stepped`-th row: `elapsed()` the time since it
  // went whole, `pagesRead()` the pages it has read since, `position()` how far the row under way
  // lies between the range's first and last rows (0 to 1; below 0: not known). Not before
  // the part's time; then once the rest, at the pace of the pages read since the last judgement,
  // would read more pages than the copy costs; at the latest once it has read that many. Each is
  // asked only when the one before it leaves the answer open, and the pace is judged only every
  // kLookPages pages, so that a take past a few rows spread over most of the values judges the
  // bunch after them at the bunch's own pace.
  template <class Elapsed, class PagesRead, class Position>
  bool copies(size_t stepped, Elapsed&& elapsed, PagesRead&& pagesRead, Position&& position) {
    if (price_ <= 0) return false;
    if (copyAfterRows_) return stepped >= copyAfterRows_;
    if (stepped % kLookRows != 0 || elapsed() < limits_.partTime) return false;
    const int64_t read = pagesRead();
    if (read >= price_) return true;
    const int64_t since = read - readAtLook_;
    if (readAtLook_ >= 0 && since < kLookPages) return false;
    const double done = position();
    const bool copy = readAtLook_ >= 0 && doneAtLook_ >= 0 && done > doneAtLook_ &&
                      double(since) * (1 - done) / (done - doneAtLook_) > double(price_);
    readAtLook_ = read;
    doneAtLook_ = done;
    return copy;
  }

 private:
  // The rows between two looks at the clock, and the pages read between two judgements of the pace.
  static constexpr size_t kLookRows = 32;
  static constexpr int64_t kLookPages = 64;

  TakeLimits limits_;
  size_t partRows_ = 0, copyAfterRows_ = 0;
  int restarts_ = 0;
  bool whole_ = false;
  // The copy's price in pages read (0: none, the take holds to its end), and the pages read and
  // how far the take had got at its last judgement (none yet: -1).
  int64_t price_ = 0, readAtLook_ = -1;
  double doneAtLook_ = 0;
};

} // namespace isam::detail
