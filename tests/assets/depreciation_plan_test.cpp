// Plans as "&Pianifica" makes them and as the grid's edits reshape them, checked against figures
// worked out by hand; and what the grid's cells let the operator type.
#include "assets/depreciation_plan.h"
#include "support/expected_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>

namespace zenfo {
namespace {

// The text must parse, with a point for decimals, since the result is dereferenced unchecked.
Currency money(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

struct GoldenPlan {
  QString title;
  PlanRequest request;
  QStringList rows; // "year|% Ord.|% Tot.|Quota ord.|Totale", four decimals
};

QString rowText(const PlanGridRow& r) {
  return QStringList{r.year, r.ordinaryPct.toString(), r.totalPct.toString(), r.ordinaryQuota.toString(),
                     r.totalQuota.toString()}
      .join(u'|');
}

// Reads fixtures/plans.txt, skipping blank lines and those starting with #. A line "plan 1000 20
// 01/01/2016 0" opens a plan with amount, percentage, purchase date and half-first-year flag; the
// lines after it are its rows. A plan line must come before the first row, because rows go to
// plans.back().
std::vector<GoldenPlan> goldenPlans() {
  QFile file(test::testSourceFolder(__FILE__).filePath(QStringLiteral("fixtures/plans.txt")));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  std::vector<GoldenPlan> plans;
  for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
    if (f[0] == u"plan") {
      GoldenPlan plan;
      plan.title = line;
      plan.request.amount = *Currency::fromText(f[1]);
      plan.request.cost = plan.request.amount;
      plan.request.percent = *Currency::fromText(f[2]);
      plan.request.purchaseDate = f[3];
      plan.request.halfFirstYear = f[4] == u"1";
      plans.push_back(plan);
      continue;
    }
    int count = 1;
    // A count before the year repeats the row: "3* 2016 20 20 2000 2000" stands for 2016, 2017 and
    // 2018. takeFirst removes the count, so f[0] is the year in both forms.
    if (f[0].endsWith(u'*')) count = f.takeFirst().chopped(1).toInt();
    // The figures pass through Currency, so a plain 20 in the file compares equal to the text
    // rowText makes.
    for (int i = 0; i < count; ++i)
      plans.back().rows << QStringList{QString::number(f[0].toInt() + i), Currency::fromText(f[1])->toString(),
                                       Currency::fromText(f[2])->toString(), Currency::fromText(f[3])->toString(),
                                       Currency::fromText(f[4])->toString()}
                               .join(u'|');
  }
  return plans;
}

TEST(DepreciationPlan, GoldenPlansRowByRowAddingUpToTheAmount) {
  const std::vector<GoldenPlan> plans = goldenPlans();
  ASSERT_FALSE(plans.empty());
  for (const GoldenPlan& golden : plans) {
    SCOPED_TRACE(golden.title.toStdString());
    const PlanResult result = BuildDepreciationPlan(golden.request);
    ASSERT_TRUE(result.outcome.done());
    QStringList rows;
    for (int i = 0; i < result.plan.rowCount(); ++i) {
      const PlanGridRow& r = result.plan.row(i);
      rows << rowText(r);
      EXPECT_EQ(r.number, QString::number(i + 1));
      EXPECT_EQ(r.cost, golden.request.amount);
      EXPECT_TRUE(r.adjustPct.isZero() && r.anticipatedPct.isZero() && r.anticipatedQuota.isZero() && !r.booked);
    }
    EXPECT_EQ(rows, golden.rows);
    // The sum must match exactly, whatever rounding the single quotas went through.
    EXPECT_EQ(result.plan.totalQuotaSum(), golden.request.amount);
  }
}

// Starts from a valid request and spoils one field per case. Of a cost of 1,000, 1,200 already
// depreciated leaves less than zero and 1,000 leaves exactly zero; both have a message, while a
// zero percentage or amount is refused with a beep alone. 1.99 and 100.01 lie one hundredth
// outside the accepted 2 to 100.
TEST(DepreciationPlan, EntryChecksRefuseWithTheirMessageAndFocus) {
  const PlanRequest valid{money("1000"), money("0"), money("1000"), money("20"), "01/01/2016", false};
  struct Case {
    const char* what;
    PlanRequest request;
    bool beep;
    const char* message;
    const char* focus;
  };
  auto with = [&](auto change) {
    PlanRequest r = valid;
    change(r);
    return r;
  };
  const Case cases[] = {
      {"negative", with([](PlanRequest& r) { r.alreadyDepreciated = money("1200"); }), true,
       "Importo da ammortizzare negativo", ""},
      {"zero", with([](PlanRequest& r) { r.alreadyDepreciated = money("1000"); }), true,
       "Importo da ammortizzare uguale a zero", ""},
      {"percent 0", with([](PlanRequest& r) { r.percent = {}; }), true, "", ""},
      {"amount 0", with([](PlanRequest& r) { r.amount = {}; }), true, "", ""},
      {"percent 1.99", with([](PlanRequest& r) { r.percent = money("1.99"); }), true,
       "La percentuale non può essere minore del 2%", "text9"},
      {"percent 100.01", with([](PlanRequest& r) { r.percent = money("100.01"); }), true,
       "La percentuale non può essere maggiore del 100%", "text9"},
      {"31 April", with([](PlanRequest& r) { r.purchaseDate = "31/04/2016"; }), true,
       "La data inserita non è valida", "Text4"},
      {"blank date", with([](PlanRequest& r) { r.purchaseDate = "__/__/____"; }), true,
       "La data inserita non è valida", "Text4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlanResult result = BuildDepreciationPlan(c.request);
    EXPECT_TRUE(result.outcome.refused());
    EXPECT_EQ(result.outcome.beep, c.beep);
    EXPECT_EQ(result.outcome.message, QString::fromUtf8(c.message));
    EXPECT_EQ(result.outcome.focus, QString::fromUtf8(c.focus));
    EXPECT_TRUE(result.plan.empty());
  }
  // The change window's checks: a zero amount is silent whatever the cost, then the same range
  // and date checks.
  PlanRequest changed = with([](PlanRequest& r) { r.amount = {}; r.cost = money("500"); });
  EXPECT_EQ(buildChangedAssetPlan(changed).outcome.message, QString());
  EXPECT_TRUE(buildChangedAssetPlan(changed).outcome.refused());
  changed = with([](PlanRequest& r) { r.purchaseDate = "00/05/2016"; });
  EXPECT_EQ(buildChangedAssetPlan(changed).outcome.focus, "Text4");
  EXPECT_TRUE(buildChangedAssetPlan(valid).outcome.done());
}

// "% Ord.:% Tot.:Totale" per row, blank-separated.
QString shape(const PlanGridArray& plan) {
  QStringList rows;
  auto plain = [](Currency c) {
    // Cuts the trailing zeros and then a bare point: 2000.0000 becomes 2000. It needs the decimals
    // to be there, otherwise the zeros of 2000 would go too.
    QString t = c.toString();
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t;
  };
  for (const PlanGridRow& r : plan.rows())
    rows << plain(r.ordinaryPct) + u':' + plain(r.totalPct) + u':' + plain(r.totalQuota);
  return rows.join(u' ');
}

// One cell edit. The row counts from 0, and typed stays text so that unfinished entries such as
// "-" get through to the rebalancing.
struct Edit {
  int row;
  int column;
  const char* typed;
};

// Nothing is depreciated beforehand and the purchase date is 01/01/2016, so row i falls in 2016 +
// i.
PlanGridArray planned(const char* amount, const char* percent, bool half = false) {
  return BuildDepreciationPlan({money(amount), {}, money(amount), money(percent), "01/01/2016", half}).plan;
}

// Applies a case's edits in turn and compares the resulting plan. A row's total percentage is its
// ordinary one plus the adjustment; an anticipated percentage shows in the quota alone. Except in
// the case past the amount, the shares, anticipated ones included, come back to 100 by adding,
// cutting or dropping rows at the end.
TEST(DepreciationPlan, RebalanceReshapesThePlanAfterEachEdit) {
  struct Case {
    const char* what;
    PlanGridArray plan;
    // The percentage in force at the time of the edit, which need not be the one the plan was made
    // with.
    const char* rate;
    std::vector<Edit> edits;
    const char* expected;
    const char* total; // what "Totale" adds up to
  };
  // With -10 in the second row, 20+10+20+20+20 makes 90, so a sixth row takes the other 10. With
  // 30 anticipated in the first, 50 is used at once and 20, 20 and 10 follow. With 30 anticipated
  // in the fourth, the first three leave 40: the fifth row goes, the fourth gets the whole 40 as
  // its percentage and keeps the 30 on top, 70 % or 7,000, and the plan totals 13,000.
  const Case cases[] = {
      {"a reduction adds a row", planned("10000", "20"), "20", {{1, AdjustPctColumn, "-10"}},
       "20:20:2000 20:10:1000 20:20:2000 20:20:2000 20:20:2000 10:10:1000", "10000"},
      {"an increase then drops it", planned("10000", "20"), "20",
       {{1, AdjustPctColumn, "-10"}, {2, AdjustPctColumn, "10"}},
       "20:20:2000 20:10:1000 20:30:3000 20:20:2000 20:20:2000", "10000"},
      {"anticipated ends the plan early", planned("10000", "20"), "20", {{0, AnticipatedPctColumn, "30"}},
       "20:20:5000 20:20:2000 20:20:2000 10:10:1000", "10000"},
      {"anticipated past the amount", planned("10000", "20"), "20", {{3, AnticipatedPctColumn, "30"}},
       "20:20:2000 20:20:2000 20:20:2000 40:40:7000", "13000"},
      {"anticipated taken back adds rows again", planned("10000", "20"), "20",
       {{0, AnticipatedPctColumn, "60"}, {0, AnticipatedPctColumn, "0"}},
       "20:20:2000 20:20:2000 20:20:2000 20:20:2000 20:20:2000", "10000"},
      {"anticipated reaching 100 exactly", planned("10000", "20"), "20", {{0, AnticipatedPctColumn, "60"}},
       "20:20:8000 20:20:2000", "10000"},
      {"a reduction below zero is clipped", planned("10000", "20"), "20", {{1, AdjustPctColumn, "-30"}},
       "20:20:2000 20:0:0 20:20:2000 20:20:2000 20:20:2000 20:20:2000", "10000"},
      {"the last row raised is cut back", planned("10000", "20"), "20", {{4, AdjustPctColumn, "10"}},
       "20:20:2000 20:20:2000 20:20:2000 20:20:2000 20:20:2000", "10000"},
      {"the last row lowered adds one", planned("10000", "20"), "20", {{4, AdjustPctColumn, "-10"}},
       "20:20:2000 20:20:2000 20:20:2000 20:20:2000 20:10:1000 10:10:1000", "10000"},
      {"the rate changed after planning", planned("10000", "20"), "25", {{1, AdjustPctColumn, "-10"}},
       "20:20:2000 20:10:1000 20:20:2000 20:20:2000 25:25:2500 5:5:500", "10000"},
      {"a plan short of 100 before the edit", planned("10000", "30"), "30", {{0, AdjustPctColumn, "-10"}},
       "30:20:2000 30:30:3000 30:30:3000 20:20:2000", "10000"},
      {"a plan past 100 before the edit", planned("10000", "15"), "15", {{0, AnticipatedPctColumn, "5"}},
       "15:15:2000 15:15:1500 15:15:1500 15:15:1500 15:15:1500 15:15:1500 5:5:500", "10000"},
      // Three rows of 33.33 leave 0.01 % (ten cents) to a fourth row, which takes the cent the
      // quotas' rounding missed.
      {"an amount with cents at a third", planned("1000.01", "33.33"), "33.33", {{0, AdjustPctColumn, "0"}},
       "33.33:33.33:333.3 33.33:33.33:333.3 33.33:33.33:333.3 0.01:0.01:0.11", "1000.01"},
      {"empty cells count as 0", planned("10000", "20"), "20", {{1, AdjustPctColumn, "-"}, {2, AnticipatedPctColumn, ","}},
       "20:20:2000 20:20:2000 20:20:2000 20:20:2000 20:20:2000", "10000"},
      {"a note recomputes nothing", planned("1000", "30"), "30", {{1, NoteColumn, "revisione"}},
       "30:30:300 30:30:300 30:30:400", "1000"},
  };
  // At 30 % a plan has three rows worth 90, the last taking the remainder in money; at 15 % it has
  // seven worth 105. Either way the edit settles the percentages at 100: 20+30+30 and a fourth row
  // of 20, or 15+5, five rows of 15 and a last one of 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanGridArray plan = c.plan;
    // Edits build on one another: the -10 of the first adds a sixth row, and the 10 of the second
    // makes that row superfluous again.
    for (const Edit& e : c.edits) {
      // The rate counts for the last row: planned at 20 and edited at 25, the first four rows make
      // 70, the fifth goes to 25 and a sixth takes the remaining 5.
      const PlanResult result = RebalanceDepreciationPlan(plan, e.row, e.column, QString::fromUtf8(e.typed), money(c.rate),
                                                         c.plan.row(0).cost);
      ASSERT_TRUE(result.outcome.done());
      plan = result.plan;
    }
    EXPECT_EQ(shape(plan), QString::fromUtf8(c.expected));
    EXPECT_EQ(plan.totalQuotaSum(), money(c.total));
    // Numbers and years must run on without a gap after rows were added or dropped.
    for (int i = 0; i < plan.rowCount(); ++i) {
      EXPECT_EQ(plan.row(i).number, QString::number(i + 1));
      EXPECT_EQ(plan.row(i).year, QString::number(2016 + i));
    }
  }
  // The warning of the registration window: only the plan past the amount.
  const PlanGridArray past =
      RebalanceDepreciationPlan(planned("10000", "20"), 3, AnticipatedPctColumn, "30", money("20"), money("10000")).plan;
  // Three rows of 2,000 and one of 7,000 make 13,000 against 10,000.
  EXPECT_EQ(checkPlanTotal(past, money("10000")).message,
            QStringLiteral("Il totale delle quote annuali è maggiore all'importo da ammortizzare"));
  EXPECT_EQ(checkPlanTotal(past, money("10000")).title, QStringLiteral("Attenzione"));
  EXPECT_TRUE(checkPlanTotal(planned("10000", "20"), money("10000")).done());
}

// Works on its own copy, so the plan passed in keeps its marks. The rows named must exist.
PlanGridArray booked(PlanGridArray plan, std::initializer_list<int> rows) {
  for (int i : rows) plan.row(i).booked = true;
  return plan;
}

// An edit may add or reshape open years, but a booked row must come out as it went in, and an edit
// that cannot manage this is refused as a whole.
TEST(DepreciationPlan, BookedRowsAreNeverReshaped) {
  struct Case {
    const char* what;
    PlanGridArray plan;
    Edit edit;
    const char* expected; // empty: refused because a booked row would change
  };
  // 30 % on 10,000.00 with the last row, which took the remainder, booked.
  const PlanGridArray thirty = booked(planned("10000", "30"), {2});
  // The booked remainder row says 30 % but holds 4,000 of 10,000, so it counts as 40: with 20 and
  // 30 before it that is 90, and a new row takes 10. A booked fifth row of 20 % can neither be
  // dropped when 30 anticipated fills the plan earlier nor be cut to 10 when the first row rises
  // to 30, so both edits are refused; lowering the second row to 15 leaves it alone and adds a row
  // of 5.
  const Case cases[] = {
      {"an edit after the booked years", booked(planned("10000", "20"), {0, 1}), {2, AdjustPctColumn, "-10"},
       "20:20:2000 20:20:2000 20:10:1000 20:20:2000 20:20:2000 10:10:1000"},
      {"a booked remainder row counts by its share", thirty, {0, AdjustPctColumn, "-10"},
       "30:20:2000 30:30:3000 30:30:4000 10:10:1000"},
      {"an increase that would drop a booked row", booked(planned("10000", "20"), {4}), {0, AnticipatedPctColumn, "30"}, ""},
      {"an edit of a booked row", booked(planned("10000", "20"), {1}), {1, AdjustPctColumn, "-10"}, ""},
      {"a booked last row is not set to the rate", booked(planned("10000", "20"), {4}), {1, AdjustPctColumn, "-5"},
       "20:20:2000 20:15:1500 20:20:2000 20:20:2000 20:20:2000 5:5:500"},
      {"a booked last row cut back", booked(planned("10000", "20"), {4}), {0, AdjustPctColumn, "10"}, ""},
      {"an amount with cents, first year booked", booked(planned("1000.01", "20"), {0}), {1, AdjustPctColumn, "-10"},
       "20:20:200 20:10:100 20:20:200 20:20:200 20:20:200 10:10:100.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlanResult result = RebalanceDepreciationPlan(c.plan, c.edit.row, c.edit.column,
                                                        QString::fromUtf8(c.edit.typed), money("20"), c.plan.row(0).cost);
    if (*c.expected == 0) {
      EXPECT_TRUE(result.outcome.refused());
      EXPECT_TRUE(result.outcome.beep);
      EXPECT_EQ(result.outcome.message, QStringLiteral("La modifica cambierebbe righe già ammortizzate"));
      EXPECT_EQ(result.outcome.style, 48);
      EXPECT_EQ(result.outcome.title, QString());
      continue;
    }
    ASSERT_TRUE(result.outcome.done());
    EXPECT_EQ(shape(result.plan), QString::fromUtf8(c.expected));
    for (int i = 0; i < c.plan.rowCount(); ++i)
      if (c.plan.row(i).booked) {
        EXPECT_EQ(result.plan.row(i), c.plan.row(i)) << i;
      }
    // Rows added at the end start out open.
    for (int i = c.plan.rowCount(); i < result.plan.rowCount(); ++i) EXPECT_FALSE(result.plan.row(i).booked);
    EXPECT_EQ(result.plan.totalQuotaSum(), c.plan.row(0).cost);
  }
  // A booked row's note can still be written.
  const PlanResult note = RebalanceDepreciationPlan(booked(planned("1000", "50"), {0}), 0, NoteColumn, "ok", money("50"), money("1000"));
  ASSERT_TRUE(note.outcome.done());
  EXPECT_EQ(note.plan.row(0).note, "ok");
}

TEST(DepreciationPlan, NoPlanGrowsPastTheRecordsRows) {
  // At 2 % a plan has 50 rows; an edit that needs twelve more is refused with a beep alone.
  const PlanGridArray plan = planned("1000", "2");
  const PlanResult result = RebalanceDepreciationPlan(plan, 0, AdjustPctColumn, "-2", money("2"), money("1000"));
  ASSERT_TRUE(result.outcome.done());
  EXPECT_EQ(result.plan.rowCount(), 51);
  PlanGridArray longest = result.plan;
  // Row 0 is down to 0 % already. Each pass does the same to another of rows 1 to 10, freeing 2 %
  // that needs one more row: 51 grows to 61.
  for (int i = 0; i < 10; ++i) longest = RebalanceDepreciationPlan(longest, i + 1, AdjustPctColumn, "-2", money("2"), money("1000")).plan;
  EXPECT_EQ(longest.rowCount(), 61);
  // Row 20 still has its 2 %, so this edit would need a 62nd row.
  const PlanResult refused = RebalanceDepreciationPlan(longest, 20, AdjustPctColumn, "-2", money("2"), money("1000"));
  EXPECT_TRUE(refused.outcome.refused());
  EXPECT_TRUE(refused.outcome.message.isEmpty());
}

TEST(DepreciationPlan, ReplanningOnANewAmountKeepsBookedRows) {
  const PlanGridArray plan = booked(planned("10000", "20"), {0, 1});
  const PlanGridArray replanned = replanOnAmount(plan, money("15000"));
  EXPECT_EQ(replanned.row(0), plan.row(0));
  EXPECT_EQ(replanned.row(1), plan.row(1));
  for (int i = 2; i < 5; ++i) EXPECT_EQ(replanned.row(i).cost, money("15000"));
  // The open years at their percentages, the last one taking what is left: the plan adds up.
  EXPECT_EQ(replanned.row(2).totalQuota, money("3000"));
  EXPECT_EQ(replanned.row(3).totalQuota, money("3000"));
  // 15,000 less 4,000 booked and 6,000 in the two open years before leaves 5,000 for the last, not
  // the 3,000 its 20 % would give.
  EXPECT_EQ(replanned.row(4).totalQuota, money("5000"));
  // A smaller amount cuts the open years to what the booked ones leave, never below zero.
  const PlanGridArray smaller = replanOnAmount(plan, money("5000"));
  // 4,000 is booked, so the three open years share 1,000.
  EXPECT_EQ(smaller.totalQuotaSum(), money("5000"));
  for (int i = 2; i < 5; ++i) EXPECT_FALSE(smaller.row(i).totalQuota.isNegative()) << i;
  // The next edit reshapes the plan on the new amount: the booked years count by their share.
  const PlanResult edited = RebalanceDepreciationPlan(replanned, 2, AdjustPctColumn, "0", money("20"), money("15000"));
  // A booked 2,000 is now about 13.33 % of 15,000, no longer the 20 written in its row.
  ASSERT_TRUE(edited.outcome.done());
  EXPECT_EQ(edited.plan.totalQuotaSum(), money("15000"));
}

TEST(DepreciationPlan, RecordRowsRoundTripWithTheirMarksAndEmptyTail) {
  PlanGridArray plan = booked(planned("1000.01", "20"), {1});
  plan.row(2).note = QStringLiteral("manutenzione");
  AssetRecord record;
  // Old values in the rows the plan does not reach would show up below if intoRecord left the tail
  // uncleared.
  record.Year.fill(7);
  record.RowNote.fill(QStringLiteral("vecchio"));
  record.Booked.fill(1);
  plan.intoRecord(record);
  // The index of the last row, not the count: five rows give 4.
  EXPECT_EQ(record.LastPlanRow, 4);
  for (int i = 5; i < AssetPlanRows; ++i) EXPECT_EQ(record.planRow(i), PlanRow{}) << i;
  EXPECT_EQ(record.Booked[1], 1);
  EXPECT_EQ(record.Booked[0], 0);
  // 20 % of 1,000.01 rounds to 200.00, four times 800.00, and the last row takes the remaining
  // 200.01.
  EXPECT_EQ(record.TotalQuota[4], 200.01);
  EXPECT_EQ(PlanGridArray::fromRecord(record), plan);
  const auto marks = plan.BookedRowMarks();
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 1);
  EXPECT_EQ(marks[1], 1);
}

TEST(DepreciationPlan, KeyFilter) {
  struct Case {
    PlanGridVariant variant;
    int column;
    const char* cell;
    int key;
    bool passes;
  };
  constexpr auto C = PlanGridVariant::Computed;
  constexpr auto M = PlanGridVariant::Manual;
  // Codes 8, 9 and 13 pass as editing keys even after a finished number. A minus may open an empty
  // adjustment but not an anticipated percentage. 10 followed by 0 would make 100 and is refused,
  // while 9 after 9 passes, as does a second decimal after 99,9; a negative adjustment of -99
  // still takes another 9. The decimal sign is a comma, once per cell; a point passes in notes.
  // The ordinary percentage is filtered in the manual grid alone, so 10 then 0 passes in the
  // computed one.
  const Case cases[] = {
      {C, AdjustPctColumn, "12", 9, true},        {C, AdjustPctColumn, "12", 13, true},
      {C, AdjustPctColumn, "", '-', true},        {C, AdjustPctColumn, "1", '-', false},
      {C, AnticipatedPctColumn, "", '-', false},  {C, AnticipatedPctColumn, "10", '0', false},
      {C, AnticipatedPctColumn, "99,9", '9', true}, {C, AnticipatedPctColumn, "9", '9', true},
      {C, AdjustPctColumn, "-99", '9', true},     {C, AdjustPctColumn, "5,", ',', false},
      {C, AdjustPctColumn, "5", ',', true},       {C, AdjustPctColumn, "5", '.', false},
      {C, AnticipatedPctColumn, "5", 'a', false}, {C, AnticipatedPctColumn, "100", 8, true},
      {C, NoteColumn, "abc", '.', true},          {C, NoteColumn, "", '-', true},
      {C, OrdinaryPctColumn, "10", '0', true},    {M, OrdinaryPctColumn, "10", '0', false},
      {M, OrdinaryPctColumn, "99,5", '5', true},  {M, CostColumn, "1000", '0', true},
      {M, AnticipatedPctColumn, "", '-', false},  {M, AdjustPctColumn, "", '-', true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlanGridKeyFilter(c.column, QString::fromUtf8(c.cell), c.key, c.variant), c.passes)
        << int(c.variant) << " column " << c.column << " \"" << c.cell << "\" + " << char(c.key);
}

} // namespace
} // namespace zenfo
