// A disk that fails one sync of the engine's files: the one after `skip` others, answered EIO,
// while the object lives. Run for skip = 0, 1, ... until failed() stays false, a job meets the
// failure at each of its syncs in turn, before and after its commit point.
#pragma once

#include "isam/internal.h"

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

} // namespace zenfo::test
