/*
 * Pairs the true sent to the installed callback on construction with one false on restore or
 * destruction.
 */
#include "common/hourglass.h"

#include "platform/seam.h"

#include <utility>

namespace zenfo {

namespace {
Seam<BusyPointer> busyPointer;
} // namespace

Hourglass::Hourglass(bool on) {
  if (on && busyPointer) {
    pointer_ = busyPointer.get();
    pointer_(true);
  }
}

Hourglass::~Hourglass() { restore(); }

void Hourglass::restore() {
  // Emptied before the call, so the destructor after restore() sends no second false.
  if (pointer_) std::exchange(pointer_, {})(false);
}

BusyPointer setBusyPointer(BusyPointer pointer) { return busyPointer.set(std::move(pointer)); }

} // namespace zenfo
