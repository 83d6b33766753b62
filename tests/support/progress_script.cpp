/*
 * Puts a clock and a dialog factory that work on the script's own counters in place of the
 * program's, and hands the previous ones back on destruction.
 */
#include "support/progress_script.h"

namespace zenfo::test {

class ProgressScript::View final : public ProgressView {
 public:
  explicit View(ProgressScript& script) : script_(script) {}
  void setValue(std::int64_t, std::int64_t) override {}
  // The count rises before the comparison, so the first look is 1 and 0 matches none.
  bool cancelRequested() override { return ++script_.looks_ == script_.cancelAtLook_; }

 private:
  ProgressScript& script_;
};

ProgressScript::ProgressScript(int cancelAtLook)
    : cancelAtLook_(cancelAtLook),
      previousClock_(setProgressClock([this] { return now_ += kProgressDelay; })),
      previousFactory_(setProgressViewFactory([this](const QString&) {
        ++dialogs_;
        return std::make_unique<View>(*this);
      })) {}

ProgressScript::~ProgressScript() {
  setProgressViewFactory(std::move(previousFactory_));
  setProgressClock(std::move(previousClock_));
}

} // namespace zenfo::test
