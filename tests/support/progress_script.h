// Long jobs driven by the test without waiting: while a ProgressScript lives, every Progress sees
// its delay pass at each step, so its dialog (a stand-in that records nothing on screen) shows at
// the first step, and the operator presses "&Annulla" at the `cancelAtLook`-th look at a dialog
// (0: never).
//
//   ProgressScript progress(1);   // cancelled at the first step
//   printSomething();
//   EXPECT_EQ(progress.dialogs(), 1);
#pragma once

#include "common/progress.h"

namespace zenfo::test {

class ProgressScript {
 public:
  explicit ProgressScript(int cancelAtLook = 0);
  ~ProgressScript();
  ProgressScript(const ProgressScript&) = delete;
  ProgressScript& operator=(const ProgressScript&) = delete;

  int dialogs() const { return dialogs_; }
  int looks() const { return looks_; }

 private:
  class View;

  int cancelAtLook_;
  int dialogs_ = 0;
  int looks_ = 0;
  std::chrono::steady_clock::time_point now_{};
  ProgressClock previousClock_;
  ProgressViewFactory previousFactory_;
};

} // namespace zenfo::test
