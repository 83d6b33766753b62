// Registering assets in REGBENE: the field rules, planning and editing in the grid, the
// refusals of "&Registra" and the record it writes.
#include "assets/asset_registration.h"
#include "assets/ui/REGBENE.h"
#include "assets/ui/plan_grid.h"
#include "assets_fixture.h"

#include "common/ui/forms/amount_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace zenfo::test {
namespace {

// Registers assets both by typing into the REGBENE window and by passing an entry and its plan
// straight to registerAsset. The window tests follow the operator's order: fill the fields, press
// command1 to build the plan in the grid, then command2 to store it. The direct tests build the
// plan with planOf, which lets them pair an entry with a plan that does not match it. Results are
// judged by the stored record, the keys in the file, the "ba" counter and the messages shown.
class AssetRegistrationTest : public AssetsTest {
 protected:
  Form* open() { return openWindow("REGBENE", [] { return new REGBENE; }, OpenMode::Child); }

  // The fields of a valid asset, typed and left as the operator does.
  static void fill(Form& w, const QString& description, const QString& cost, const QString& percent) {
    typeText(w, "text1", description);
    leaveField(w, "text1");
    // Focus has to come before typing: entering the empty date field puts the current year in its
    // mask, so "10/03" is enough to give 10/03/2016.
    focusControl(w, "Text4");
    typeText(w, "Text4", "10/03");
    leaveField(w, "Text4");
    typeText(w, "Text6", cost);
    leaveField(w, "Text6");
    focusControl(w, "text9");
    typeText(w, "text9", percent);
    leaveField(w, "text9");
  }
  static PlanGrid* grid(Form& w) { return w.control<PlanGrid>("TDBGrid1"); }

  // Gives an entry with nothing already depreciated and no half first year, so 1000 at 20% plans
  // as five equal rows. Tests change single fields from there.
  static AssetEntry entry(const char* amount, const char* percent) {
    AssetEntry e;
    e.description = "Tornio";
    e.purchaseDate = "10/03/2016";
    e.cost = money(amount);
    e.amountToDepreciate = money(amount);
    e.percent = money(percent);
    e.halfFirstYear = false;
    return e;
  }
  static PlanGridArray planOf(const AssetEntry& e) { return BuildDepreciationPlan(planRequestFor(e)).plan; }
};

TEST_F(AssetRegistrationTest, APlannedAssetIsStoredUnderTheNextNumberAndTheWindowClears) {
  Form* w = open();
  // Check1 starts ticked and is stored as HalfFirstYearFlag; it is the reason this plan has six
  // rows and not five.
  EXPECT_TRUE(w->isChecked("Check1"));
  EXPECT_FALSE(w->isChecked("Check20"));
  fill(*w, "  Tornio CNC ", "1000", "20");
  EXPECT_EQ(w->text("Text8"), "1.000,00");
  click(*w, "command1");
  // The first year takes half of 200, four years take 200 each, and the remaining 100 falls in a
  // sixth row: 100 + 4 × 200 + 100 = 1000.
  ASSERT_EQ(grid(*w)->plan().rowCount(), 6);
  click(*w, "command2");
  EXPECT_TRUE(messages.shown().empty());

  const std::optional<AssetRecord> stored = storedAsset("00001");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->AssetDescription, "Tornio CNC");
  EXPECT_EQ(stored->PurchaseDate, "10/03/2016");
  EXPECT_EQ(stored->AssetCost, 1000);
  EXPECT_EQ(stored->AmountToDepreciate, 1000);
  EXPECT_EQ(stored->DepreciationPercent, 20);
  EXPECT_EQ(stored->HalfFirstYearFlag, 1);
  // LastPlanRow is an index counted from zero, so six rows give 5.
  EXPECT_EQ(stored->LastPlanRow, 5);
  const double totals[] = {100, 200, 200, 200, 200, 100};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(stored->TotalQuota[size_t(i)], totals[i]) << i;
    EXPECT_EQ(stored->Year[size_t(i)], 2016 + i) << i;
  }
  EXPECT_EQ(std::count(stored->Booked.begin(), stored->Booked.end(), 1), 0);
  EXPECT_EQ(counter("ba"), 1);

  for (const char* field : {"text1", "Text6", "Text8", "text9"}) EXPECT_EQ(w->text(field), "") << field;
  // A cleared grid still holds one blank row. The refusal test passes such a plan as its "no plan"
  // case.
  EXPECT_EQ(grid(*w)->plan().rowCount(), 1);
  EXPECT_TRUE(w->isChecked("Check1"));
  EXPECT_EQ(focusedControl(*w), "text1");
}

TEST_F(AssetRegistrationTest, RefusalsWriteNothingAndTakeNoNumber) {
  struct Case {
    const char* what;
    AssetEntry entry;
    PlanGridArray plan;
    bool beep;
    const char* message;
    const char* title;
  };
  // Takes the entry by value and returns the changed copy, so `valid` stays as it is for the other
  // cases and for planOf(valid).
  auto with = [](AssetEntry e, auto change) {
    change(e);
    return e;
  };
  const AssetEntry valid = entry("1000", "20");
  AssetEntry full = entry("1000", "100");
  full.fullyDepreciated = true;
  // At 100% a full first year needs one row; halving that year splits 1000 into 500 and 500, and
  // the second row contradicts an asset already fully depreciated.
  AssetEntry halfFull = full;
  halfFull.halfFirstYear = true;
  // Amounts are chosen around the cost of 1000: 1200 already depreciated leaves -200, and 1000
  // leaves exactly zero. An empty description or a zero amount is refused with neither beep nor
  // message. In the last case the amount becomes 1200 while the plan still adds up to 1000.
  const Case cases[] = {
      {"empty description", with(valid, [](AssetEntry& e) { e.description = "  "; }), planOf(valid), false, "", ""},
      {"negative", with(valid, [](AssetEntry& e) { e.alreadyDepreciated = money("1200"); }), planOf(valid), true,
       "Importo da ammortizzare negativo", ""},
      {"zero", with(valid, [](AssetEntry& e) { e.alreadyDepreciated = money("1000"); }), planOf(valid), true,
       "Importo da ammortizzare uguale a zero", ""},
      {"zero amount", with(valid, [](AssetEntry& e) { e.amountToDepreciate = {}; }), planOf(valid), false, "", ""},
      {"full at 20 %", with(valid, [](AssetEntry& e) { e.fullyDepreciated = true; }), planOf(valid), true,
       "E' stato selezionato già ammortizzato al 100%, ma la percentuale di ammortamento inserita non corrisponde",
       ""},
      {"full with two rows", halfFull, planOf(halfFull), true,
       "E' stato selezionato già ammortizzato al 100%, ma c'è una incongruenza nei dati", ""},
      {"no plan", valid, PlanGridArray({PlanGridRow{}}), true, "Nessuna rata pianificata", ""},
      {"plan of another amount", with(valid, [](AssetEntry& e) { e.cost = e.amountToDepreciate = money("1200"); }),
       planOf(valid), true, "Il totale delle quote annuali non è uguale all'importo da ammortizzare", "Attenzione"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = registerAsset(c.entry, c.plan);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.beep, c.beep);
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    EXPECT_EQ(outcome.title, QString::fromUtf8(c.title));
  }
  // Checked once after the loop: if a refusal had stored a record or used up a number, it would
  // show here.
  EXPECT_TRUE(storedKeys().empty());
  EXPECT_EQ(counter("ba"), 0);
}

TEST_F(AssetRegistrationTest, AFullyDepreciatedAssetStoresItsOnlyRowBooked) {
  AssetEntry full = entry("1000", "100");
  full.fullyDepreciated = true;
  ASSERT_TRUE(registerAsset(full, planOf(full)).done());
  const std::optional<AssetRecord> stored = storedAsset("00001");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->LastPlanRow, 0);
  EXPECT_EQ(stored->OrdinaryPct[0], 100);
  EXPECT_EQ(stored->TotalQuota[0], 1000);
  // The count proves that a single row is booked, and the next check that it is the first, the one
  // holding the whole 1000.
  EXPECT_EQ(std::count(stored->Booked.begin(), stored->Booked.end(), 1), 1);
  EXPECT_EQ(stored->Booked[0], 1);
}

TEST_F(AssetRegistrationTest, ADescriptionPresentIsRefusedWhenLeftAndAtRegistra) {
  putAsset("00001", "Tornio", "500", "20");
  Form* w = open();
  typeText(*w, "text1", "  Tornio ");
  leaveField(*w, "text1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Bene ammortizzabile già presente", 48, ""}}));
  EXPECT_EQ(focusedControl(*w), "text1");
  // The comparison ignores the outer blanks, but the field is not tidied: the operator gets back
  // the text exactly as typed.
  EXPECT_EQ(w->text("text1"), "  Tornio ");
  // Typed with other letters, it is another asset.
  EXPECT_TRUE(registerAsset(entry("1000", "20"), planOf(entry("1000", "20"))).refused());
  AssetEntry other = entry("1000", "20");
  other.description = "tornio";
  EXPECT_TRUE(registerAsset(other, planOf(other)).done());
  // The new asset takes 00002, so the refused attempt before it used no number.
  EXPECT_EQ(storedKeys(), (std::vector<std::string>{"00001", "00002"}));
  // Descriptions that show as one once stored are one: a line break or a tab, blanks of another
  // kind or doubled, the other apostrophe, an accent decomposed.
  putAsset("00003", QString::fromUtf8("Auto aziendale dell’ufficio di Città"), "500", "20");
  // The spellings differ from the stored one in a single respect each. The last writes "à" as a
  // plain "a" followed by the combining accent U+0300, which a character-by-character comparison
  // would take for another text.
  for (const char* alike : {"Auto\naziendale dell’ufficio di Città", "Auto\taziendale dell’ufficio di Città",
                            "Auto\u00a0aziendale dell’ufficio di Città", "Auto\u202faziendale dell’ufficio di Città",
                            "Auto  aziendale dell’ufficio di Città", "Auto aziendale dell'ufficio di Città",
                            "Auto aziendale dell’ufficio di Citta\u0300"}) {
    SCOPED_TRACE(alike);
    AssetEntry same = entry("1000", "20");
    same.description = QString::fromUtf8(alike);
    messages.clear();
    EXPECT_TRUE(registerAsset(same, planOf(same)).refused());
  }
  EXPECT_EQ(storedKeys(), (std::vector<std::string>{"00001", "00002", "00003"}));
}

TEST_F(AssetRegistrationTest, DateAndPercentFieldRules) {
  Form* w = open();
  focusControl(*w, "Text4");
  // Entering the empty field offers the year with day and month open; leaving it untouched fills
  // in today's date.
  EXPECT_EQ(w->text("Text4"), "__/__/2016");
  leaveField(*w, "Text4");
  EXPECT_EQ(w->text("Text4"), TodayText);

  focusControl(*w, "Text4");
  // The digits go into the mask without slashes and make 31/04, a day that does not exist, so the
  // field is refused and takes the focus back.
  typeText(*w, "Text4", "3104");
  leaveField(*w, "Text4");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(focusedControl(*w), "Text4");

  // The accepted range runs from 2 to 100, and an empty field counts as below the minimum. "1,5"
  // uses the decimal comma.
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {{"", "La percentuale non può essere minore del 2%"},
               {"1,5", "La percentuale non può essere minore del 2%"},
               {"120", "La percentuale non può essere maggiore del 100%"}};
  // The invalid date is still in Text4 and would claim the focus again, so it is replaced and the
  // field left before the percentage is tried.
  w->setText("Text4", "10/03/2016");
  leaveField(*w, "Text4");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    w->setText("text9", "");
    focusControl(*w, "text9");
    typeText(*w, "text9", c.typed);
    leaveField(*w, "text9");
    EXPECT_EQ(messages.prompts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(focusedControl(*w), "text9");
  }
}

TEST_F(AssetRegistrationTest, AnEditPastTheAmountWarnsOnceAndKeepsThePlan) {
  Form* w = open();
  fill(*w, "Pressa", "10000", "20");
  // Without the half first year, 10000 at 20% gives five rows of 2000, the base for the total
  // checked below.
  w->setChecked("Check1", false);
  click(*w, "command1");
  ASSERT_EQ(grid(*w)->plan().rowCount(), 5);
  messages.clear();
  PlanGrid* g = grid(*w);
  g->setCurrentCell(3, AnticipatedPctColumn);
  QTableView* view = g->scrollingView();
  view->setFocus();
  for (const char* key : {"3", "0"}) {
    // The target is looked up again for each key: the first goes to the view, which opens a cell
    // editor, and the second must go to that editor to make "30" and not start over.
    QWidget* target = view->findChild<QLineEdit*>() ? static_cast<QWidget*>(view->findChild<QLineEdit*>()) : view;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (key[0] - '0'), Qt::NoModifier, key);
    QApplication::sendEvent(target, &press);
  }
  // Return goes to the editor to commit the value; the pending events are then processed so that
  // the recalculation and its warning are complete before the checks.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(view->findChild<QLineEdit*>(), &enter);
  processEvents();
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{
                                  {"Il totale delle quote annuali è maggiore all'importo da ammortizzare", 48,
                                   "Attenzione"}}));
  EXPECT_EQ(messages.beeps(), 1);
  // The edit is kept despite the warning: 30% of 10000 adds 3000 to that row, and the total goes
  // from 10000 to 13000.
  EXPECT_EQ(g->plan().totalQuotaSum(), money("13000"));
  // And "&Registra" refuses that plan.
  messages.clear();
  // The grid only warns, so this is where a wrong total is stopped: 13000 does not equal the 10000
  // to depreciate, and nothing is stored.
  click(*w, "command2");
  EXPECT_EQ(messages.prompts(), QStringList{"Il totale delle quote annuali non è uguale all'importo da ammortizzare"});
  EXPECT_TRUE(storedKeys().empty());
}

TEST_F(AssetRegistrationTest, AFailingInsertIsReportedAndTheWindowKeepsWhatWasTyped) {
  Form* w = open();
  fill(*w, "Pressa", "1000", "20");
  click(*w, "command1");
  // The fault covers just the click that stores, since the plan is already built, and is lifted
  // before the file and the counter are read back.
  isam::setDiskFullFault(true);
  click(*w, "command2");
  isam::setDiskFullFault(false);
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_EQ(messages.shown().back().title, "Errore durante operazione sugli archivi");
  EXPECT_TRUE(storedKeys().empty());
  // A failed insert must leave the counter where it was, so that the next attempt gets the same
  // number.
  EXPECT_EQ(counter("ba"), 0);
  // Unlike after a successful registration, the fields and the six planned rows stay, and the
  // operator can retry without typing them again.
  EXPECT_EQ(w->text("text1"), "Pressa");
  EXPECT_EQ(grid(*w)->plan().rowCount(), 6);
}

} // namespace
} // namespace zenfo::test
