// A window's own changes laid over a record saved elsewhere: every member of the struct takes
// part, the last one of a long struct as much as the first, whatever its type.
#include "common/own_changes.h"

#include <QString>

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

namespace zenfo {
namespace {

// As long a struct as the merge takes, of the kinds of members the windows hold.
struct Entry {
  QString name;
  QString address;
  bool flag = false;
  double rate = 0;
  int16_t percent = 0;
  QString city;
  QString phone;
  QString fax;
  QString notes;
  int count = 0;
  QString extra;
  QString last;
  bool operator==(const Entry&) const = default;
};

TEST(OwnChanges, EveryMemberChangedHereIsLaidOverTheOtherChanges) {
  const std::function<void(Entry&)> changes[] = {
      [](Entry& e) { e.name = "nome"; },   [](Entry& e) { e.address = "via"; }, [](Entry& e) { e.flag = true; },
      [](Entry& e) { e.rate = 4.5; },      [](Entry& e) { e.percent = 100; },   [](Entry& e) { e.city = "città"; },
      [](Entry& e) { e.phone = "06"; },    [](Entry& e) { e.fax = "02"; },      [](Entry& e) { e.notes = "<p/>"; },
      [](Entry& e) { e.count = 7; },       [](Entry& e) { e.extra = "altro"; }, [](Entry& e) { e.last = "ultimo"; },
  };
  const int n = int(std::size(changes));
  const Entry loaded{"a", "b", false, 22, 0, "c", "d", "e", "f", 1, "g", "h"};
  for (int here = 0; here < n; ++here) {
    SCOPED_TRACE(here);
    const int there = (here + 1) % n;
    Entry typed = loaded;
    changes[here](typed);
    Entry stored = loaded;
    changes[there](stored);
    Entry expected = loaded;
    changes[here](expected);
    changes[there](expected);
    EXPECT_EQ(withOwnChanges(loaded, typed, stored), expected);
  }
  // The same member changed in both places: this window's value is the one written; one left
  // alone here keeps the other's.
  Entry typed = loaded;
  typed.last = "qui";
  Entry stored = loaded;
  stored.last = "là";
  stored.rate = 10;
  const Entry merged = withOwnChanges(loaded, typed, stored);
  EXPECT_EQ(merged.last, "qui");
  EXPECT_EQ(merged.rate, 10);
}

} // namespace
} // namespace zenfo
