#include "common/progress.h"

#include "platform/seam.h"

#include <utility>

namespace zenfo {

namespace {

Seam<ProgressViewFactory> viewFactory;
Seam<ProgressClock> clockSeam;

std::chrono::steady_clock::time_point progressNow() {
  return clockSeam ? clockSeam.get()() : std::chrono::steady_clock::now();
}

// Looking at the dialog means running the event loop; a walk of 100,000 lines does it at this
// pace rather than on every line.
constexpr std::chrono::milliseconds kLookEvery{50};

} // namespace

ProgressViewFactory setProgressViewFactory(ProgressViewFactory factory) {
  return viewFactory.set(std::move(factory));
}

ProgressClock setProgressClock(ProgressClock clock) { return clockSeam.set(std::move(clock)); }

Progress::Progress(QString title, std::int64_t total)
    : title_(std::move(title)), total_(total), started_(progressNow()), nextLook_(started_ + kProgressDelay) {}

Progress::~Progress() = default;

bool Progress::advance(std::int64_t done) {
  done_ = done;
  if (cancelled_) return false;
  const auto at = progressNow();
  if (at < nextLook_) return true;
  nextLook_ = at + kLookEvery;
  if (!view_) {
    if (!viewFactory) return true;
    view_ = viewFactory.get()(title_);
    if (!view_) return true;
  }
  view_->setValue(done_, total_);
  cancelled_ = view_->cancelRequested();
  return !cancelled_;
}

} // namespace zenfo
