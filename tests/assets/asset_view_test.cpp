// VISBENE: a stored asset shown in Italian formats with its plan, the booked years marked.
#include "assets/ui/VISBENE.h"
#include "assets/ui/plan_grid.h"
#include "assets_fixture.h"

#include <QTableView>

namespace zenfo::test {
namespace {

// Drives the window by keyboard: show() types a description into text17 and leaves the field,
// which makes the window look it up and fill its labels and grid. The tests then read back labels,
// plan and cell fonts.
class AssetViewTest : public AssetsTest {
 protected:
  Form* open() { return openWindow("VISBENE", [] { return new VISBENE; }, OpenMode::Child); }
  static PlanGrid* grid(Form& w) { return w.control<PlanGrid>("TDBGrid1"); }
  static void show(Form& w, const QString& description) {
    focusControl(w, "text17");
    typeText(w, "text17", description);
    leaveField(w, "text17");
  }
  // A row counts as marked when its cell in the total column supplies a font of its own; an
  // unmarked row answers the font role with an invalid value.
  static std::vector<int> styledRows(Form& w) {
    std::vector<int> rows;
    const QAbstractItemModel* model = grid(w)->scrollingView()->model();
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->index(r, TotalQuotaColumn).data(Qt::FontRole).isValid()) rows.push_back(r);
    return rows;
  }
};

TEST_F(AssetViewTest, AStoredAssetShowsWithItalianFormatsAndItsBookedRows) {
  AssetRecord r = putAsset("00001", "Tornio", "1234.5", "12.5", {0, 1});
  r.DisposedFlag = 1;
  r.HalfFirstYearFlag = 1;
  r.ManualPlanFlag = 1;
  {
    // putAsset stored the record before the flags were set on the returned copy, so they reach the
    // file with this rewrite. The session closes with the block, before putAsset opens the next.
    WorkSession session;
    session.useShared<AssetRecord>();
    ASSERT_TRUE(rewriteAsset("00001", r, AssetChangeSite));
  }
  putAsset("00002", "Zappa", "100", "100");

  Form* w = open();
  show(*w, "Tornio");
  EXPECT_EQ(w->text("Label21"), "Tornio");
  EXPECT_EQ(w->text("Label22"), "Bene dismesso");
  EXPECT_EQ(w->text("Label27"), "1.234,50");
  EXPECT_EQ(w->text("Label30"), "12,50");
  EXPECT_EQ(w->text("Label31"), "Riduzione 50% primo anno");
  EXPECT_EQ(grid(*w)->caption(), "Piano ammortamento (registrato manualmente)");
  // 12.5 % fits 8 times into 100, hence 8 rows.
  EXPECT_EQ(grid(*w)->plan().rowCount(), 8);
  EXPECT_EQ(styledRows(*w), (std::vector<int>{0, 1}));
  EXPECT_EQ(w->text("text17"), "");
  const QAbstractItemModel* model = grid(*w)->scrollingView()->model();
  EXPECT_EQ(model->index(0, RowNumberColumn).data().toString(), "1");
  EXPECT_FALSE(model->flags(model->index(0, NoteColumn)) & Qt::ItemIsEditable);

  // This asset has no flags, so the labels and caption of the first must go; 100 % gives a single
  // row.
  show(*w, "Zappa");
  EXPECT_EQ(w->text("Label22"), "");
  EXPECT_EQ(grid(*w)->caption(), "Piano ammortamento");
  EXPECT_EQ(grid(*w)->plan().rowCount(), 1);
  EXPECT_TRUE(styledRows(*w).empty());
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(AssetViewTest, AnUnknownDescriptionBeepsAndKeepsTheDisplay) {
  putAsset("00001", "Tornio", "1000", "20");
  Form* w = open();
  show(*w, "Tornio");
  show(*w, "Fresa");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(focusedControl(*w), "text17");
  EXPECT_EQ(w->text("Label21"), "Tornio");

  // F5 then Esc in the list: the field stays empty and the display as it was.
  w->setText("text17", "");
  modals.expect("ricercab", [](Form& list) { pressKey(list, "List1", Qt::Key_Escape); });
  pressF5(*w, "text17");
  EXPECT_EQ(w->text("text17"), "");
  EXPECT_EQ(w->text("Label21"), "Tornio");

  // The window may be deleted on closing; a QPointer turns null then, where w would dangle.
  QPointer<Form> window = w;
  pressKey(*w, "text17", Qt::Key_Escape);
  processEvents();
  EXPECT_TRUE(isClosed(window));
}

} // namespace
} // namespace zenfo::test
