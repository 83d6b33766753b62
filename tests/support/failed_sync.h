// A disk that fails one sync of the engine's files: the one after `skip` others, answered EIO,
// while the object lives. Run for skip = 0, 1, ... until failed() stays false, a job meets the
// failure at each of its syncs in turn, before and after its commit point.
#pragma once

#include "isam/internal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace zenfo::test {

class FailedSync {
 public:
  explicit FailedSync(int skip) : left_(skip) {
    previous_ = isam::detail::setDiskFault([this](isam::detail::DiskCall call, const std::string&) {
      if (call != isam::detail::DiskCall::Sync || failed_ || left_-- > 0) return 0;
      failed_ = true;
      return EIO;
    });
  }
  ~FailedSync() { isam::detail::setDiskFault(previous_); }
  FailedSync(const FailedSync&) = delete;
  FailedSync& operator=(const FailedSync&) = delete;

  // Whether the sync came, so that it was failed.
  bool failed() const { return failed_; }

 private:
  int left_;
  bool failed_ = false;
  isam::detail::DiskFault previous_;
};

// Runs `run` with its n-th sync failed, for n = 0, 1, ... until a run makes no n-th sync, and hands
// each run's answer to `check` once the disk is sound again, so that what `check` reads or runs
// meets no failure.
template <class Run, class Check>
void failEachSyncInTurn(Run run, Check check) {
  for (int syncs = 0;; ++syncs) {
    SCOPED_TRACE(syncs);
    ASSERT_LT(syncs, 400) << "the syncs never end";
    bool failed = false;
    auto answer = [&] {
      const FailedSync sync(syncs);
      auto ran = run();
      failed = sync.failed();
      return ran;
    }();
    check(answer);
    if (!failed) return;
  }
}

} // namespace zenfo::test
