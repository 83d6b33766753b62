// The hourglass of the rules: shown and put back through the pointer the program installs, in
// pairs, by the pointer that showed it; nothing at all without one.
#include "common/hourglass.h"
#include "support/scoped_handler.h"

#include <gtest/gtest.h>

#include <string>

namespace zenfo {
namespace {

TEST(Hourglass, ShowsAndPutsBackThroughTheInstalledPointerInPairs) {
  { const Hourglass none; } // nothing installed: nothing to call

  std::string calls;
  const test::ScopedHandler pointer{setBusyPointer, [&](bool on) { calls += on ? '+' : '-'; }};
  {
    const Hourglass outer;
    const Hourglass off(false);
    Hourglass inner;
    inner.restore();
    EXPECT_EQ(calls, "++-");
  }
  EXPECT_EQ(calls, "++--");

  // A pointer replaced while an hourglass shows: the one that showed it puts it back.
  calls.clear();
  std::string other;
  {
    const Hourglass shown;
    const test::ScopedHandler replaced{setBusyPointer, [&](bool on) { other += on ? '+' : '-'; }};
  }
  EXPECT_EQ(calls, "+-");
  EXPECT_EQ(other, "");
}

} // namespace
} // namespace zenfo
