// What a registration holds while it writes: the lock of a counter and its data files, each
// given back on every way out.
#pragma once

#include "common/counters.h"

#include <cstdint>
#include <vector>

namespace zenfo {

// A counter's lock, held from the look-ups it protects to the unit's end.
class CounterLock {
 public:
  explicit CounterLock(const char* counter) : counter_(counter), held_(lockCounter(counter)) {}
  ~CounterLock() {
    if (held_) unlockCounter(counter_);
  }
  bool held() const { return held_; }

 private:
  const char* counter_;
  bool held_;
};

// Data files open for the length of a registration, closed on every way out.
class OpenFiles {
 public:
  using Procedure = void (*)();
  OpenFiles& open(Procedure openFile, Procedure closeFile, const int32_t& handle) {
    openFile();
    opened_.push_back(closeFile);
    ok_ = ok_ && handle != 0;
    return *this;
  }
  bool ok() const { return ok_; }
  ~OpenFiles() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)();
  }

 private:
  std::vector<Procedure> opened_;
  bool ok_ = true;
};

} // namespace zenfo
