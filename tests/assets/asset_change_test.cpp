// Changing stored assets: VARBENE's load and save, the plan entered by hand in PIANOBENE, and
// both against changes saved meanwhile by another workstation.
#include "assets/asset_change.h"
#include "assets/ui/PIANOBENE.h"
#include "assets/ui/VARBENE.h"
#include "assets/ui/VISBENE.h"
#include "assets/ui/plan_grid.h"
#include "assets_fixture.h"

#include <QTableView>

namespace zenfo::test {
namespace {

// Follows a stored asset through being loaded, edited and saved again, partly by calling the save
// and plan functions directly and partly through the windows. The tests store an asset, keep the
// loaded copy or let a window hold it, sometimes change the stored record from another process,
// then save and read the record back. The rule behind most checks is that a booked year keeps its
// figures: it shows as protected in the grid, and a save that would drop or alter it is refused. A
// description has to be entered and its field left before a window holds a plan to edit or save.
class AssetChangeTest : public AssetsTest {
 protected:
  Form* openChange() { return openWindow("VARBENE", [] { return new VARBENE; }, OpenMode::Child); }
  Form* openManual() { return openWindow("PIANOBENE", [] { return new PIANOBENE; }, OpenMode::Child); }
  static PlanGrid* grid(Form& w) { return w.control<PlanGrid>("TDBGrid1"); }
  // Leaving the field is what loads the asset. Focus has to come first, because entering the field
  // is an event of its own: in PIANOBENE it empties the grid.
  static void load(Form& w, const QString& description) {
    focusControl(w, "text17");
    typeText(w, "text17", description);
    leaveField(w, "text17");
  }
  // A row counts as styled when the model gives its total cell a font of its own, which is how the
  // grid marks booked rows; other rows return an invalid value for the font role.
  static std::vector<int> styledRows(Form& w) {
    std::vector<int> rows;
    const QAbstractItemModel* model = grid(w)->scrollingView()->model();
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->index(r, TotalQuotaColumn).data(Qt::FontRole).isValid()) rows.push_back(r);
    return rows;
  }
  // What another workstation, a process of its own, does to the stored asset meanwhile.
  static void elsewhere(const QString& key, const std::function<void(AssetRecord&)>& change) {
    // A failed assertion leaves only this helper; the calling test records the failure and goes
    // on.
    ASSERT_TRUE(changedElsewhere(key, change));
  }
  // Builds what the change window would hand to the save for an unedited asset. Category, class,
  // document and note are not copied, so a case that checks them has to fill them in itself.
  static AssetEntry entryOf(const AssetRecord& r) {
    AssetEntry e;
    e.description = r.AssetDescription;
    e.purchaseDate = r.PurchaseDate;
    e.cost = Currency::fromDouble(r.AssetCost);
    e.amountToDepreciate = Currency::fromDouble(r.AmountToDepreciate);
    e.percent = Currency::fromDouble(r.DepreciationPercent);
    e.halfFirstYear = r.HalfFirstYearFlag == 1;
    return e;
  }
};

TEST_F(AssetChangeTest, BookedRowsLoadProtectedAndTheNextAssetLoadsFree) {
  putAsset("00001", "Tornio", "10000", "20", {0, 1});
  putAsset("00002", "Zappa", "1000", "50");
  Form* w = openChange();
  load(*w, "Tornio");
  EXPECT_EQ(w->text("text1"), "Tornio");
  EXPECT_EQ(w->text("Text6"), "10.000,00");
  EXPECT_FALSE(w->control("command1")->isEnabled());
  EXPECT_EQ(styledRows(*w), (std::vector<int>{0, 1}));
  EXPECT_EQ(w->text("text17"), "");

  // Beginning to edit a booked row's figures beeps and opens nothing; its note opens.
  QTableView* view = grid(*w)->scrollingView();
  // The note column comes last on purpose: the current index still points at it after the loop,
  // where the check for an open editor looks. The two figure columns before it account for the two
  // beeps.
  for (int column : {int(AdjustPctColumn), int(AnticipatedPctColumn), int(NoteColumn)}) {
    view->setCurrentIndex(view->model()->index(1, column));
    view->edit(view->currentIndex());
    processEvents();
  }
  EXPECT_EQ(messages.beeps(), 2);
  EXPECT_NE(view->indexWidget(view->currentIndex()), nullptr);

  // Loading a second asset in the same window must lift the protection that the first one's booked
  // rows brought.
  load(*w, "Zappa");
  EXPECT_TRUE(w->control("command1")->isEnabled());
  EXPECT_TRUE(styledRows(*w).empty());
}

TEST_F(AssetChangeTest, SavesWriteTheWindowsFieldsAndKeepWhatTheStoredRecordOwns) {
  struct Case {
    const char* what;
    std::function<void(AssetEntry&, PlanGridArray&)> change;
    std::function<void(const AssetRecord& before, const AssetRecord& after)> check;
  };
  const Case cases[] = {
      {"descriptive fields, trimmed description",
       [](AssetEntry& e, PlanGridArray&) {
         e.description = "  Tornio CNC ";
         e.category = "Macchine";
         e.assetClass = "B2";
         e.document = "Fatt. 7";
         e.note = "reparto 2";
       },
       [](const AssetRecord& before, const AssetRecord& after) {
         EXPECT_EQ(after.AssetDescription, "Tornio CNC");
         EXPECT_EQ(after.AssetCategory, "Macchine");
         EXPECT_EQ(after.AssetClass, "B2");
         EXPECT_EQ(after.PurchaseDocument, "Fatt. 7");
         EXPECT_EQ(after.AssetNote, "reparto 2");
         for (int i = 0; i < AssetPlanRows; ++i) EXPECT_EQ(after.planRow(i), before.planRow(i)) << i;
       }},
      {"amounts while rows are booked",
       [](AssetEntry& e, PlanGridArray& plan) {
         e.cost = money("15000");
         e.amountToDepreciate = money("15000");
         // Booked rows 0 and 1 keep their 2000 each although the amount rises to 15000; the first
         // free year then takes 20 % of the new amount, which is 3000.
         plan = replanOnAmount(plan, e.amountToDepreciate);
       },
       [](const AssetRecord& before, const AssetRecord& after) {
         EXPECT_EQ(after.AmountToDepreciate, 15000);
         EXPECT_EQ(after.planRow(0), before.planRow(0));
         EXPECT_EQ(after.planRow(1), before.planRow(1));
         EXPECT_EQ(after.TotalQuota[2], 3000);
       }},
      {"the half-year box", [](AssetEntry& e, PlanGridArray&) { e.halfFirstYear = true; },
       [](const AssetRecord&, const AssetRecord& after) { EXPECT_EQ(after.HalfFirstYearFlag, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetRecord before = putAsset("00001", "Tornio", "10000", "20", {0, 1});
    // AssetEntry has no place for these two fields, so they show whether the save starts from the
    // stored record or overwrites it with what the window knows.
    elsewhere("00001", [](AssetRecord& r) {
      r.ManualPlanFlag = 1;
      r.SpareText1 = "riserva";
    });
    // Read again after the change from outside. With the older copy the save would find the record
    // changed since loading and ask its question.
    before = *storedAsset("00001");
    AssetEntry e = entryOf(before);
    PlanGridArray plan = PlanGridArray::fromRecord(before);
    c.change(e, plan);
    ASSERT_TRUE(SaveAssetChange("00001", before, e, plan).done());
    const AssetRecord after = *storedAsset("00001");
    c.check(before, after);
    EXPECT_EQ(after.ManualPlanFlag, 1);
    EXPECT_EQ(after.SpareText1, "riserva");
    EXPECT_EQ(after.Booked[0], 1);
    EXPECT_EQ(after.Booked[1], 1);
    // Nothing may remain stored past the plan's last row, whose index, counted from 0, is
    // LastPlanRow.
    EXPECT_EQ(after.planRow(after.LastPlanRow + 1), PlanRow{});
    WorkSession session;
    session.useShared<AssetRecord>();
    // Every case stores its asset under the same key, so the key is freed for the next one.
    ASSERT_TRUE(removeAssetRecord("00001"));
  }
}

TEST_F(AssetChangeTest, TheWindowSavesClearsAndKeepsAPassedDate) {
  putAsset("00001", "Tornio", "10000", "20");
  Form* w = openChange();
  load(*w, "Tornio");
  // Entering and leaving the date without typing must not alter it; the stored date is checked
  // again after the save.
  focusControl(*w, "Text4");
  leaveField(*w, "Text4");
  EXPECT_EQ(w->text("Text4"), "10/03/2016");

  // The answer is queued before the click because the question comes up while the click is being
  // handled. With this answer the plan keeps its five rows.
  messages.answerNext(7);
  click(*w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Ricalcolare il piano di ammortamento?"});
  EXPECT_EQ(grid(*w)->plan().rowCount(), 5);

  w->setText("text10", "revisionato");
  click(*w, "command2");
  const AssetRecord after = *storedAsset("00001");
  EXPECT_EQ(after.PurchaseDate, "10/03/2016");
  EXPECT_EQ(after.AssetNote, "revisionato");
  EXPECT_EQ(w->text("text1"), "");
  // A cleared grid still counts one row, so 1 here means that no plan is shown.
  EXPECT_EQ(grid(*w)->plan().rowCount(), 1);
  EXPECT_EQ(focusedControl(*w), "text17");
  // With no asset loaded "&Registra" does nothing.
  messages.clear();
  // The save has cleared the window, so this text belongs to no asset; the single key left shows
  // that no new record came of it.
  w->setText("text1", "Altro");
  click(*w, "command2");
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(storedKeys(), std::vector<std::string>{"00001"});
}

TEST_F(AssetChangeTest, ChangesSavedElsewhereMeanwhileAreKeptOrRefuseTheSave) {
  const AssetRecord loaded = putAsset("00001", "Tornio", "10000", "20");
  putAsset("00002", "Fresa", "500", "20");
  const AssetEntry e = entryOf(loaded);
  // Both the entry and this plan come from the copy loaded before the other workstation's change,
  // so neither knows of the year booked below.
  const PlanGridArray plan = PlanGridArray::fromRecord(loaded);

  // A year booked meanwhile is told and asked about; "NO" writes nothing, "SI" keeps it booked.
  elsewhere("00001", [](AssetRecord& r) { r.Booked[2] = 1; });
  const QString question = "La scheda del bene Tornio è stata variata su un'altra postazione dopo che questa finestra "
                           "l'ha letta.\nRegistrare comunque le variazioni fatte qui? Le altre variazioni restano.";
  AssetEntry renamed = e;
  renamed.description = "Tornio parallelo";
  // "No" has to be tried first: it leaves the stored record as it was, so the second pass meets
  // the same conflict. After "yes" the new description is stored, and the booked year stays
  // although the plan being saved has it unbooked.
  for (const int answer : {AnswerNo, AnswerYes}) {
    messages.clear();
    messages.answerNext(answer);
    EXPECT_EQ(SaveAssetChange("00001", loaded, renamed, plan).done(), answer == AnswerYes);
    EXPECT_EQ(messages.prompts(), QStringList{question});
    EXPECT_EQ(storedAsset("00001")->AssetDescription, answer == AnswerYes ? "Tornio parallelo" : "Tornio");
    EXPECT_EQ(storedAsset("00001")->Booked[2], 1);
  }

  struct Case {
    const char* what;
    std::function<void(AssetRecord&)> meanwhile;
    PlanGridArray plan;
    AssetEntry entry;
    const char* message;
  };
  // The first year takes 20 + 40 = 60 % here, and the other 40 % needs only two more years. The
  // plan shrinks from five rows to three, so row 4 is gone when the other workstation has booked
  // it.
  PlanGridArray dropped = RebalanceDepreciationPlan(plan, 0, AnticipatedPctColumn, "40", money("20"), money("10000")).plan;
  // Year 2 falls from 20 to 15 %, from 2000 to 1500, which clashes with that same row being booked
  // meanwhile.
  PlanGridArray changed = RebalanceDepreciationPlan(plan, 2, AdjustPctColumn, "-5", money("20"), money("10000")).plan;
  AssetEntry duplicate = e;
  // "Fresa" is the description of asset 00002, so this save fails although asset 00001 itself was
  // not changed by anyone.
  duplicate.description = "Fresa";
  const Case cases[] = {
      {"disposed", [](AssetRecord& r) { r.DisposedFlag = 1; r.DisposalDate = "01/06/2016"; }, plan, e,
       "Bene già dismesso"},
      {"a booked year dropped", [](AssetRecord& r) { r.Booked[4] = 1; }, dropped, e,
       "Il piano non contiene più un anno già ammortizzato"},
      {"a booked year changed", [](AssetRecord& r) { r.Booked[2] = 1; }, changed, e,
       "La modifica cambierebbe righe già ammortizzate"},
      {"another asset's description", [](AssetRecord&) {}, plan, duplicate, "Descrizione già registrata"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    elsewhere("00001", [&](AssetRecord& r) {
      // Each case starts again from the loaded record; otherwise the flags of the case before, and
      // the new description saved above, would still be stored.
      r = loaded;
      c.meanwhile(r);
    });
    const AssetRecord stored = *storedAsset("00001");
    // Asked first when the asset changed since it was loaded, and then refused all the same.
    messages.answerNext(AnswerYes);
    const Outcome outcome = SaveAssetChange("00001", loaded, c.entry, c.plan);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    // The whole record is compared, so a refused save may not have written even part of its
    // fields.
    EXPECT_EQ(*storedAsset("00001"), stored);
  }
  // The same protection holds for a plan entered by hand.
  elsewhere("00001", [&](AssetRecord& r) {
    r = loaded;
    r.Booked[4] = 1;
  });
  // SaveManualPlan is given no loaded record, so it can only hold the plan against what is stored
  // now.
  EXPECT_EQ(SaveManualPlan("00001", dropped).message, "Il piano non contiene più un anno già ammortizzato");
}

TEST_F(AssetChangeTest, AFailedRewriteIsReportedAndKeepsTheScreen) {
  putAsset("00001", "Tornio", "10000", "20");
  Form* w = openChange();
  load(*w, "Tornio");
  w->setText("text10", "nuova nota");
  // The fault is on for the click alone. It has to be off again before the record is read back,
  // and it must not reach the tests that follow.
  isam::setDiskFullFault(true);
  click(*w, "command2");
  isam::setDiskFullFault(false);
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_EQ(messages.shown().back().title, "Errore durante operazione sugli archivi");
  EXPECT_EQ(w->text("text10"), "nuova nota");
  // A save that succeeds empties the window. Five rows and the typed note still on screen mean the
  // operator can try again without typing anew.
  EXPECT_EQ(grid(*w)->plan().rowCount(), 5);
  EXPECT_EQ(storedAsset("00001")->AssetNote, "");
}

TEST_F(AssetChangeTest, AManualPlanIsEditedRowByRowAndStoredAsSuch) {
  // The last of the five rows is the booked one, which is what later stops the removal from going
  // below it.
  PlanGridArray plan = PlanGridArray::fromRecord(putAsset("00001", "Tornio", "1000.01", "20", {4}));
  // Appending after the last row: the next number and year, the same cost, zeros.
  ASSERT_TRUE(AppendPlanRow(plan).done());
  const PlanGridRow& added = plan.row(5);
  EXPECT_EQ(added.number, "6");
  EXPECT_EQ(added.year, "2021");
  EXPECT_EQ(added.cost, money("1000.01"));
  EXPECT_TRUE(added.ordinaryPct.isZero() && added.totalQuota.isZero() && !added.booked);
  // setCell changes the one cell; the total percentage and the quotas follow only with
  // RecomputeManualPlanRow, so the two calls belong together.
  plan.setCell(5, OrdinaryPctColumn, "10");
  RecomputeManualPlanRow(plan, 5);
  EXPECT_EQ(plan.row(5).totalPct, money("10"));
  EXPECT_EQ(plan.row(5).ordinaryQuota, money("100")); // 100.001 to the cent
  EXPECT_EQ(plan.row(5).totalQuota, money("100"));

  ASSERT_TRUE(RemoveLastPlanRow(plan).done());
  EXPECT_TRUE(RemoveLastPlanRow(plan).refused()); // row 4 is booked
  EXPECT_EQ(plan.rowCount(), 5);
  // Row 0 is not booked, so this refusal has another reason than the one above: a plan keeps at
  // least one row.
  PlanGridArray one({plan.row(0)});
  EXPECT_TRUE(RemoveLastPlanRow(one).refused());
  // Filled up on a copy, so the plan saved below still has its five rows. AssetPlanRows is the
  // most a plan can hold.
  PlanGridArray full = plan;
  while (full.rowCount() < AssetPlanRows) ASSERT_TRUE(AppendPlanRow(full).done());
  EXPECT_TRUE(AppendPlanRow(full).refused());

  // 20 % ordinary and -5 of adjustment make the 15 that is read back as TotalPct.
  plan.setCell(0, AdjustPctColumn, "-5");
  RecomputeManualPlanRow(plan, 0);
  ASSERT_TRUE(SaveManualPlan("00001", plan).done());
  const AssetRecord after = *storedAsset("00001");
  EXPECT_EQ(after.ManualPlanFlag, 1);
  EXPECT_EQ(after.TotalPct[0], 15);
  EXPECT_EQ(after.Booked[4], 1);
  // Amount and percentage are not passed to the save; they must come through from the stored
  // record unchanged.
  EXPECT_EQ(after.AmountToDepreciate, 1000.01);
  EXPECT_EQ(after.DepreciationPercent, 20);

  Form* view = openWindow("VISBENE", [] { return new VISBENE; }, OpenMode::Child);
  load(*view, "Tornio");
  // The caption depends on the stored manual flag, so this also shows that another window reads it
  // back.
  EXPECT_EQ(grid(*view)->caption(), "Piano ammortamento (registrato manualmente)");
}

TEST_F(AssetChangeTest, TheManualPlanWindowDropsItsEditsWhenTheDescriptionIsEntered) {
  putAsset("00001", "Tornio", "1000", "20", {0});
  Form* w = openManual();
  load(*w, "Tornio");
  ASSERT_EQ(grid(*w)->plan().rowCount(), 5);
  EXPECT_EQ(styledRows(*w), std::vector<int>{0});
  click(*w, "Command1");
  EXPECT_EQ(grid(*w)->plan().rowCount(), 6);
  // Merely entering the field discards the plan, appended row included, without a question; a grid
  // of one row is the empty state.
  focusControl(*w, "text17");
  EXPECT_EQ(grid(*w)->plan().rowCount(), 1);
  // While the grid holds no plan the buttons do nothing.
  w->setText("text17", "");
  // Neither adding a row nor saving may act on the empty grid: the row count stays 1 here, and the
  // manual flag read at the end is still 0.
  click(*w, "Command1");
  click(*w, "command2");
  EXPECT_EQ(grid(*w)->plan().rowCount(), 1);
  // Leaving the field again loads the stored plan: the appended row is gone.
  load(*w, "Tornio");
  EXPECT_EQ(grid(*w)->plan().rowCount(), 5);
  EXPECT_EQ(storedAsset("00001")->ManualPlanFlag, 0);
}

// What the operator does in the change window after loading an asset, and the rows "&Registra"
// stores. Passing through the amount fields or typing a cell's own value again changes nothing;
// a new amount or an edit leaves a plan that adds up to the amount to depreciate.
TEST_F(AssetChangeTest, ThePlanStoredAfterPassingOrTypingAddsUpToTheAmount) {
  using Step = std::function<void(Form&)>;
  // Each amount field is entered and left with its text untouched, which must not be taken for a
  // new amount.
  const Step passAmounts = [](Form& w) {
    for (const char* field : {"Text6", "text7"}) {
      focusControl(w, field);
      leaveField(w, field);
    }
  };
  const Step sameAdjustOnRow1 = [](Form& w) { typeIntoPlanCell(*grid(w), 1, AdjustPctColumn, "0"); };
  // A year's depreciation taken away: the plan grows by a row, or two, around its booked year.
  const auto adjustAway = [](int row) -> Step {
    // The adjustment is larger than each rate it is used with (14,34, 16,8 and 12,4 %), so the
    // row's total ends at 0.00 and its share moves to other years. The row is captured by value
    // because the step runs after adjustAway has returned.
    return [row](Form& w) { typeIntoPlanCell(*grid(w), row, AdjustPctColumn, "-23,65"); };
  };
  struct Case {
    const char* what;
    const char* amount;
    const char* rate;
    std::initializer_list<int> bookedRows;
    std::function<void(AssetRecord&)> stored; // the record as left by earlier work, when it matters
    std::vector<Step> steps;
    const char* expected; // "Totale" of each stored row
    // Left empty, it means that the steps must bring up no box at all.
    const char* message = "";
  };
  // The expected totals can be checked by hand. For 25.90 at 14.34 % a year is 3.71, and the
  // seventh took the remaining 3.64; with that one booked and the first year emptied, five years
  // of 3.71, the booked 3.64 and an added 3.71 make 25.90 again. For 10.00 at 12.4 % with the
  // middle year booked, eight years of 1.24 make 9.92, so a tenth row holds 0.08.
  const Case cases[] = {
      {"30 %, first year booked, amounts passed", "1000", "30", {0}, {}, {passAmounts}, "300.00 300.00 400.00"},
      {"15 %, first year booked, amounts passed", "1000", "15", {0}, {}, {passAmounts},
       "150.00 150.00 150.00 150.00 150.00 150.00 100.00"},
      // An edit reshapes the plan at its percentages; it still adds up to the amount.
      {"30 %, a cell typed again", "1000", "30", {0}, {}, {sameAdjustOnRow1}, "300.00 300.00 300.00 100.00"},
      {"a new amount with a year booked", "1000", "30", {0}, {},
       {[](Form& w) {
          // Leaving the field is what replans. Booked row 0 keeps 300, row 1 takes 30 % of 2000,
          // which is 600, and the last row takes the other 1100. Passing the fields once more must
          // not change that.
          focusControl(w, "Text6");
          w.setText("Text6", "2000");
          leaveField(w, "Text6");
        },
        passAmounts},
       "300.00 600.00 1100.00"},
      {"an edit that would leave only booked rows", "1000", "50", {0, 1},
       [](AssetRecord& r) {
         // The two booked years are made to total 1000.01, a cent above the amount, so nothing is
         // left for the free row appended after them. The edit of that row is refused and the
         // three rows are stored as they were.
         PlanGridArray plan = PlanGridArray::fromRecord(r);
         plan.row(1).totalQuota = money("500.01");
         plan.appendFollowingRow(Currency());
         plan.intoRecord(r);
       },
       {[](Form& w) { typeIntoPlanCell(*grid(w), 2, AnticipatedPctColumn, "5"); }},
       "500.00 500.01 0.00", "La modifica cambierebbe righe già ammortizzate"},
      {"a plan entered by hand with another cost on row 1", "1000", "20", {}, {},
       {[this](Form& w) {
          // The manual plan first: row 1's "Costo" typed 1.000,05 and stored.
          Form* manual = openManual();
          // The change window must load the asset again after the manual plan is stored, since it
          // has not read it yet. 20 % of 1000.05 is 200.01, and the last row gives back the cent
          // with 199.99, so the total is 1000.
          load(*manual, "Tornio");
          typeIntoPlanCell(*grid(*manual), 0, CostColumn, "1000,05");
          click(*manual, "command2");
          manual->unload();
          load(w, "Tornio");
        },
        sameAdjustOnRow1},
       "200.01 200.00 200.00 200.00 199.99"},
      // Plans of six, seven and eight rows with one booked year, first, middle or last. A last
      // year that took the plan's remainder counts by what it holds, however many rows the
      // reshaping adds.
      {"25,90 at 14,34 %, the last of seven years booked", "25.90", "14.34", {6}, {}, {adjustAway(0)},
       "0.00 3.71 3.71 3.71 3.71 3.71 3.64 3.71"},
      {"25,90 at 14,34 %, the middle year booked", "25.90", "14.34", {3}, {}, {adjustAway(0)},
       "0.00 3.71 3.71 3.71 3.71 3.71 3.71 3.64"},
      {"25,90 at 14,34 %, the first year booked", "25.90", "14.34", {0}, {}, {adjustAway(1)},
       "3.71 0.00 3.71 3.71 3.71 3.71 3.71 3.64"},
      {"10,02 at 16,8 %, the last of six years booked", "10.02", "16.8", {5}, {}, {adjustAway(0)},
       "0.00 1.68 1.68 1.68 1.68 1.62 1.68"},
      {"10,02 at 16,8 %, the middle year booked", "10.02", "16.8", {3}, {}, {adjustAway(0)},
       "0.00 1.68 1.68 1.68 1.68 1.68 1.62"},
      {"10,02 at 16,8 %, the first year booked", "10.02", "16.8", {0}, {}, {adjustAway(1)},
       "1.68 0.00 1.68 1.68 1.68 1.68 1.62"},
      {"10,00 at 12,4 %, the last of eight years booked", "10.00", "12.4", {7}, {}, {adjustAway(0)},
       "0.00 1.24 1.24 1.24 1.24 1.24 1.24 1.32 1.24"},
      {"10,00 at 12,4 %, the middle year booked", "10.00", "12.4", {4}, {}, {adjustAway(0)},
       "0.00 1.24 1.24 1.24 1.24 1.24 1.24 1.24 1.24 0.08"},
      {"10,00 at 12,4 %, the first year booked", "10.00", "12.4", {0}, {}, {adjustAway(1)},
       "1.24 0.00 1.24 1.24 1.24 1.24 1.24 1.24 1.24 0.08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putAsset("00001", "Tornio", c.amount, c.rate, c.bookedRows);
    if (c.stored) elsewhere("00001", c.stored);
    messages.clear();
    Form* w = openChange();
    load(*w, "Tornio");
    for (const Step& step : c.steps) step(*w);
    // Checked before the save is clicked, so the messages are those of the steps alone.
    EXPECT_EQ(messages.prompts().join(u'|'), QString::fromUtf8(c.message));
    click(*w, "command2");
    const AssetRecord after = *storedAsset("00001");
    QStringList totals;
    // QString::number writes a decimal point whatever the locale, which is why the expected totals
    // use points while the cells are typed with commas.
    for (int i = 0; i <= after.LastPlanRow; ++i) totals << QString::number(after.TotalQuota[std::size_t(i)], 'f', 2);
    EXPECT_EQ(totals.join(u' '), QString::fromLatin1(c.expected));
    // The window is closed before its asset is removed, and the next case opens a new one with
    // nothing carried over.
    w->unload();
    WorkSession session;
    session.useShared<AssetRecord>();
    ASSERT_TRUE(removeAssetRecord("00001"));
  }
}

} // namespace
} // namespace zenfo::test
