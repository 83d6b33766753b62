// Saves the whole working context when it is made and puts it back when it goes: the globals
// windows and rules share (folders, company and year, hand-over values, print settings, the
// message box's last answer, totals), every shared data file handle and record image, the data
// files' password, the current folder, and every seam of the program (message script, modal handlers, clock,
// printers, dialogs, hooks). Handles a test left open are closed. GuiTest holds one; a fixture
// that is not a GUI test holds its own, before anything it sets up:
//
//   class CountersTest : public ::testing::Test {
//     WorkingContextGuard context;
//     ...
//   };
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zenfo::test {

class WorkingContextGuard {
 public:
  WorkingContextGuard();
  ~WorkingContextGuard() { restore(); }
  WorkingContextGuard(const WorkingContextGuard&) = delete;
  WorkingContextGuard& operator=(const WorkingContextGuard&) = delete;

  // Puts everything back now (a fixture whose windows must close first calls it after them);
  // the destructor then has nothing left to do.
  void restore();

 private:
  std::vector<std::function<void()>> restores_;
};

// Every shared data file handle, in the order of data_file_images.h.
const std::vector<int32_t*>& sharedHandles();

} // namespace zenfo::test
