// The pages each notes editor shows and stores, for every tab and page of the notebook and for
// every notecard.
#include "office/notes_pages.h"

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

TEST(NotesPagesTest, EveryNotebookSpreadShowsAndStoresItsOwnPages) {
  // For page p of any tab t: the left and right pages shown (0: the editor keeps what it holds,
  // -10: the previous tab's page 10) and whether each stores.
  const struct {
    int page;
    int left, right;
    bool leftStores, rightStores;
  } pages[] = {
      {0, -10, 0, false, false}, {1, 0, 1, false, true},  {2, 2, 3, true, true},   {3, 2, 3, true, true},
      {4, 4, 5, true, true},     {5, 4, 5, true, true},   {6, 6, 7, true, true},   {7, 6, 7, true, true},
      {8, 8, 9, true, true},     {9, 8, 9, true, true},   {10, 10, 0, true, false},
  };
  auto key = [](int tab, int page) -> QString {
    if (page == 0) return {};
    if (page == -10) return tab == 0 ? QString() : QStringLiteral("1%1%2").arg(tab - 1).arg(10);
    return QStringLiteral("1%1%2").arg(tab).arg(page, 2, 10, QLatin1Char('0'));
  };
  for (int tab = 0; tab < 5; ++tab)
    for (const auto& p : pages) {
      SCOPED_TRACE("tab " + std::to_string(tab) + " page " + std::to_string(p.page));
      const NotebookSpreadPages spread = notebookSpread(tab, p.page);
      EXPECT_EQ(spread.left.key, key(tab, p.left));
      EXPECT_EQ(spread.right.key, key(tab, p.right));
      EXPECT_EQ(spread.left.stores, p.leftStores);
      EXPECT_EQ(spread.right.stores, p.rightStores);
    }
  EXPECT_EQ(notebookSpread(0, 1).right.key, "1001");
  EXPECT_EQ(notebookSpread(4, 10).left.key, "1410");
  EXPECT_EQ(notebookSpread(3, 0).left.key, "1210");
}

TEST(NotesPagesTest, NotecardKeysRunFrom2000To2700) {
  QStringList keys;
  for (int tab = 0; tab < 8; ++tab) keys << notecardKey(tab);
  EXPECT_EQ(keys, (QStringList{"2000", "2100", "2200", "2300", "2400", "2500", "2600", "2700"}));
}

} // namespace
} // namespace zenfo::test
