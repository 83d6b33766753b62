// The settlement as a pure computation: periods and slots, matching and classes, split payment,
// the ventilation, the roundings, the pro-rata, the interest and the balance a definitive run
// carries. No file and no display.
#include "vat/settlement.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

// The parse result is dereferenced unchecked, so each literal a test passes has to be one that
// Currency::fromText accepts.
Currency money(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

VatJournalLine line(int month, const QString& code, const char* taxable, const char* vat, const QString& split = {}) {
  return {month, code, money(taxable), money(vat), split};
}

// A row holds code, rate, non-deductible percent and description; row 0 stays unset. The rows pull
// the rules apart: 22 and 22I share a rate but not a percent, E0 pairs rate 0 with percent 100,
// and 05 has a fractional rate. Tests count on the codes being upper-case here and on "XX" and
// "ZZ" being absent.
VatCodeSnapshot codeTable() {
  std::array<VatRow, VatCodeRowCount> rows;
  rows[1] = {"22", 22, 0, "Ordinaria"};
  rows[2] = {"10", 10, 0, "Ridotta"};
  rows[3] = {"A1", 4, 0, "Agricola"};
  rows[4] = {"22I", 22, 100, "Indetraibile"};
  rows[5] = {"E15", 0, 0, "Esente art.15"};
  rows[6] = {"E0", 0, 100, "Fuori campo"};
  rows[7] = {"05", 0.5, 0, "Mezzo"};
  return VatCodeSnapshot(rows);
}

SettlementSettings monthly(int month) {
  SettlementSettings s;
  s.period = VatPeriod::monthly(month);
  s.workYear = "2016";
  return s;
}

// Without a third argument the balances are present and zero, so the previous balance adds nothing
// to the result. Passing std::nullopt stands for a balances record that could not be read.
SettlementResult settle(const SettlementSettings& s, const VatBooks& books, const std::optional<VatBalanceSlots>& balances = VatBalanceSlots{}) {
  return composeSettlement(s, codeTable(), balances, books);
}

// Slot 13 holds the balance brought in from the previous year, so January, the first quarter and
// the whole year read it. Months and quarters share the low slots: the third quarter stores in
// slot 3, which is also March's. The year has no slot to store in.
TEST(VatBalanceSlotsTest, EachPeriodReadsTheSlotBeforeItAndStoresItsOwn) {
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(previousBalanceSlot(VatPeriod::monthly(month)), month == 1 ? 13 : month - 1) << month;
    EXPECT_EQ(periodBalanceSlot(VatPeriod::monthly(month)), month) << month;
  }
  for (int quarter = 1; quarter <= 4; ++quarter) {
    EXPECT_EQ(previousBalanceSlot(VatPeriod::quarterly(quarter)), quarter == 1 ? 13 : quarter - 1) << quarter;
    EXPECT_EQ(periodBalanceSlot(VatPeriod::quarterly(quarter)), quarter) << quarter;
  }
  EXPECT_EQ(previousBalanceSlot(VatPeriod::annual()), 13);
  EXPECT_EQ(periodBalanceSlot(VatPeriod::annual()), std::nullopt);
}

TEST(SettlementTest, LinesEnterByTheirMonthAndMatchCodesUpperCasedButUntrimmed) {
  VatBooks books;
  // Each odd line tests one rule: "a1" has to find A1, "22 " must fail because of its trailing
  // blank, the line with no code is neither counted nor reported, and month 0 belongs to no month
  // or quarter.
  books.purchases = {line(3, "22", "100", "22"), line(3, "a1", "50", "2"), line(2, "22", "1000", "220"),
                     line(3, "22 ", "10", "2.2"), line(4, "22", "7", "1.54"), line(3, "", "9", "9"),
                     line(0, "22", "3", "0.66")};
  struct Case {
    VatPeriod period;
    const char* purchaseVat;
  };
  // March is 22 + 2 = 24, the first quarter adds February's 220, and the second has April's 1.54
  // alone. The year is 244 + 1.54 + 0.66 = 246.2, so the line of month 0 counts there.
  const Case cases[] = {{VatPeriod::monthly(3), "24"},
                        {VatPeriod::quarterly(1), "244"},
                        {VatPeriod::quarterly(2), "1.54"},
                        {VatPeriod::annual(), "246.2"}};
  for (const Case& c : cases) {
    SettlementSettings s = monthly(1);
    s.period = c.period;
    const SettlementResult r = settle(s, books);
    EXPECT_EQ(r.figures.PeriodPurchaseVat, money(c.purchaseVat)) << int(c.period.kind) << c.period.month;
  }
  const SettlementResult march = settle(monthly(3), books);
  EXPECT_EQ(march.unmatchedCodes, QStringList{"22 "});
  EXPECT_TRUE(march.lines.contains("Codici iva non presenti in tabella: 22 "));
  EXPECT_FALSE(settle(monthly(2), books).lines.join('\n').contains("Codici iva non presenti"));
}

TEST(SettlementTest, AnEmptyOrUnreadableTableMatchesNothingAndTheRunGoesOn) {
  VatBooks books;
  books.sales = {line(1, "22", "100", "22")};
  const SettlementResult r = composeSettlement(monthly(1), VatCodeSnapshot(), VatBalanceSlots{}, books);
  EXPECT_EQ(r.figures.PeriodSalesVat, Currency());
  EXPECT_EQ(r.unmatchedCodes, QStringList{"22"});
}

// The non-deductible percent acts on purchases and not on sales. Of the 220 + 22 bought, the 22 of
// code 22I stays out of the figure; of the 44 + 22 sold, both count and give 66. The rate is
// looked at before the percent, which decides the class of E0.
TEST(SettlementTest, PurchaseClassesByRateThenPercentAndNonDeductibleSalesAreDue) {
  VatBooks books;
  books.purchases = {line(1, "22", "1000", "220"), line(1, "22I", "100", "22"), line(1, "E0", "50", "0"),
                     line(1, "E15", "30", "0")};
  books.sales = {line(1, "22I", "200", "44"), line(1, "22", "100", "22")};
  const SettlementResult r = settle(monthly(1), books);
  EXPECT_EQ(r.figures.PeriodPurchaseVat, money("220"));
  EXPECT_EQ(r.figures.PeriodSalesVat, money("66"));
  const QString text = r.lines.join('\n');
  // The rate-0 code marked non-deductible is exempt, not non-deductible.
  EXPECT_TRUE(text.contains("Fuori campo             50,00\n"));
  // The row is labelled with the rate and not with the code 22I. It follows the column titles
  // directly, so no other row can stand before it.
  EXPECT_TRUE(text.contains("IVA INDETRAIBILE\nAliquota             Imponibile       Imposta\n22                       100,00         22,00\n"));
}

// Split-payment lines are added to their rate like the others and then taken out as one deduction.
// A line that never entered the sum, because its code is unknown, must not be deducted either.
TEST(SettlementTest, SplitPaymentComesOutOfTheSalesRowsItWasSummedIn) {
  struct Case {
    const char* what;
    std::vector<VatJournalLine> sales;
    const char* salesVat;
    bool splitLine;
  };
  // In the first case 220 + 110 - 220 = 110. The cancelling pair sums to 0, and a zero deduction
  // prints no line. With ZZ, deducting the unmatched 220 would give 110 - 220 = -110. The flag is
  // compared exactly, so " 1" marks an ordinary line and its 220 stays due.
  const Case cases[] = {
      {"one split line", {line(1, "22", "1000", "220", "1"), line(1, "22", "500", "110")}, "110", true},
      {"split lines that cancel out", {line(1, "22", "1000", "220", "1"), line(1, "22", "-1000", "-220", "1")}, "0", false},
      {"a split line of an unknown code", {line(1, "ZZ", "1000", "220", "1"), line(1, "22", "500", "110")}, "110", false},
      {"a flag other than 1", {line(1, "22", "1000", "220", " 1")}, "220", false},
  };
  for (const Case& c : cases) {
    VatBooks books;
    books.sales = c.sales;
    const SettlementResult r = settle(monthly(1), books);
    EXPECT_EQ(r.figures.PeriodSalesVat, money(c.salesVat)) << c.what;
    EXPECT_EQ(r.lines.join('\n').contains("Split payment    "), c.splitLine) << c.what;
  }
  VatBooks books;
  books.sales = {line(1, "22", "1000", "220", "1"), line(1, "22", "500", "110")};
  const QStringList lines = settle(monthly(1), books).lines;
  // The gross row stands two lines above and the net row two below: 1500 - 1000 = 500 and 330 -
  // 220 = 110. The index is asserted first because indexOf gives -1 for a line it does not find.
  const qsizetype at = lines.indexOf("Split payment          1.000,00        220,00");
  ASSERT_GT(at, 0);
  EXPECT_EQ(lines[at - 2], "22                     1.500,00        330,00");
  EXPECT_EQ(lines[at + 2], "                         500,00        110,00");
}

// Ventilation splits the receipts, VAT included, in proportion to each rate's purchases with their
// VAT, then takes the VAT out of each share. With two rates the purchases are 1220 and 1100 out of
// 2320, so receipts of 1160 split into 610 and 550; 610 * 22 / 122 = 110 and 550 * 10 / 110 = 50,
// together 160.
TEST(VentilationTest, SpreadsTheReceiptsOverTheRatesWithPurchasesUpToThePeriodsEnd) {
  struct Case {
    const char* what;
    VatPeriod period;
    std::vector<VatJournalLine> purchases;
    std::array<QString, 5> excluded;
    const char* receipts;
    const char* vat;
    QStringList rows;
  };
  // With the -550 of code 10 out of the base, all 1000 go to rate 22: 1000 * 22 / 122 = 180.33.
  // Purchases accumulate from January, so January lines count in March and in the second quarter.
  // In the exclusion case only "10" and "a1" take effect: "1" is not a prefix, "22 " does not
  // match 22, and an empty box excludes nothing. Without purchases there is no base to divide by,
  // and the VAT is 0 with no row.
  const Case cases[] = {
      {"one rate", VatPeriod::monthly(1), {line(1, "22", "1000", "220")}, {}, "1220", "220", {"22                       220,00"}},
      {"two rates, rounded each to the cent",
       VatPeriod::monthly(1),
       {line(1, "22", "1000", "220"), line(1, "10", "1000", "100")},
       {},
       "1160",
       "160",
       {"22                       110,00", "10                        50,00"}},
      {"a rate whose purchases net below 0 shares nothing and stays out of the base",
       VatPeriod::monthly(1),
       {line(1, "22", "1000", "220"), line(1, "10", "-500", "-50")},
       {},
       "1000",
       "180.33",
       {"22                       180,33"}},
      {"March takes January to March, not April",
       VatPeriod::monthly(3),
       {line(1, "22", "1000", "220"), line(3, "10", "1000", "100"), line(4, "4", "1000", "40")},
       {},
       "1160",
       "160",
       {"22                       110,00", "10                        50,00"}},
      {"the second quarter takes January to June",
       VatPeriod::quarterly(2),
       {line(1, "22", "1000", "220"), line(6, "10", "1000", "100"), line(7, "10", "1000", "100")},
       {},
       "1160",
       "160",
       {"22                       110,00", "10                        50,00"}},
      {"excluded codes compare letter case aside, blanks counting",
       VatPeriod::monthly(1),
       {line(1, "22", "1000", "220"), line(1, "10", "1000", "100"), line(1, "A1", "1000", "40")},
       {"10", "a1", "1", "22 ", ""},
       "1220",
       "220",
       {"22                       220,00"}},
      {"non-deductible, exempt and unknown codes never enter",
       VatPeriod::monthly(1),
       {line(1, "22", "1000", "220"), line(1, "22I", "1000", "220"), line(1, "E15", "1000", "0"), line(1, "XX", "1000", "220")},
       {},
       "1220",
       "220",
       {"22                       220,00"}},
      {"no purchases", VatPeriod::monthly(1), {}, {}, "1000", "0", {}},
  };
  for (const Case& c : cases) {
    SettlementSettings s = monthly(1);
    s.period = c.period;
    s.ventilation = true;
    s.receiptsAmount = money(c.receipts);
    s.excludedCodes = c.excluded;
    VatBooks books;
    books.purchases = c.purchases;
    books.receipts = {line(c.period.month, "22", "999", "99")};  // never read under ventilation
    const SettlementResult r = settle(s, books);
    EXPECT_EQ(r.figures.PeriodReceiptsVat, money(c.vat)) << c.what;
    const qsizetype at = r.lines.indexOf("Aliquota                Imposta");
    ASSERT_GT(at, 0) << c.what;
    // The rows have to fill the whole space between the column titles and the closing rule. An
    // extra row, say for an excluded code, would push the rule down and fail the next check.
    EXPECT_EQ(r.lines.mid(at + 1, c.rows.size()), c.rows) << c.what;
    EXPECT_EQ(r.lines[at + 1 + c.rows.size()], sectionRule(false)) << c.what;
    EXPECT_FALSE(r.lines.contains("                  CORRISPETTIVI")) << c.what;
  }
}

TEST(VentilationTest, ReportsEachUnknownPurchaseCodeOnce) {
  SettlementSettings s = monthly(2);
  s.ventilation = true;
  s.receiptsAmount = money("100");
  VatBooks books;
  books.purchases = {line(1, "XX", "1", "0.22"), line(2, "XX", "1", "0.22"), line(2, "YY", "1", "0.22"), line(3, "ZZ", "1", "1")};
  EXPECT_EQ(settle(s, books).unknownVentilationCodes, (QStringList{"XX", "YY"}));
}

// A half goes towards the higher number whatever the sign: 10.50 becomes 11 but -10.50 becomes
// -10. Rounding halves away from zero would pass the positive cases and fail that one.
TEST(SettlementSummaryTest, RoundsTheThreeTotalsToTheEuroHalfUpOnBothSigns) {
  struct Case {
    const char* salesVat;
    const char* rounded;
  };
  const Case cases[] = {{"10.50", "11"}, {"-10.50", "-10"}, {"10.49", "10"}, {"-10.51", "-11"}};
  for (const Case& c : cases) {
    SettlementSettings s = monthly(2);
    s.roundToEuro = true;
    VatBooks books;
    // Sales and purchases carry the same VAT, so they cancel and the balance shows the previous
    // one alone. February reads slot 1, whose 10.40 would come out as 10 if it were rounded too.
    books.sales = {line(2, "22", "1", c.salesVat)};
    books.purchases = {line(2, "22", "1", c.salesVat)};
    VatBalanceSlots balances;
    balances.slot(1) = money("10.40");
    const SettlementResult r = settle(s, books, balances);
    EXPECT_EQ(r.figures.PeriodSalesVat, money(c.rounded)) << c.salesVat;
    EXPECT_EQ(r.figures.PeriodPurchaseVat, money(c.rounded)) << c.salesVat;
    EXPECT_EQ(r.figures.SettlementBalance, money("10.40")) << c.salesVat;  // the previous balance keeps its cents
  }
}

// 80% of 1234.56 is 987.648, which gives 987.65 to the cent and 988 to the euro. With no sales and
// no previous balance, the settlement balance equals the deductible VAT.
TEST(SettlementSummaryTest, ProRataTakesThePercentToTheCentThenToTheEuroWhenAsked) {
  struct Case {
    bool euro;
    const char* deductible;
    const char* line;
  };
  const Case cases[] = {{false, "987.65", "Pro-rata  80%               987,65"}, {true, "988", "Pro-rata  80%               988,00"}};
  for (const Case& c : cases) {
    SettlementSettings s = monthly(1);
    s.proRata = true;
    s.proRataPercent = 80;
    s.roundToEuro = c.euro;
    VatBooks books;
    books.purchases = {line(1, "22", "5611.64", "1234.56")};
    const SettlementResult r = settle(s, books);
    EXPECT_EQ(r.figures.DeductiblePurchaseVat, money(c.deductible));
    EXPECT_EQ(r.figures.SettlementBalance, money(c.deductible));
    EXPECT_TRUE(r.lines.contains(c.line)) << r.lines.join('\n').toStdString();
  }
}

// The balance is previous plus purchases minus sales, so a credit is positive and a debit
// negative. A credit is carried whole, as 100 - 40 = 60. A debit below the minimum is carried with
// its sign, as -25.81. From the minimum up nothing is carried and the slot gets 0, but interest
// needs a debit above the minimum and a rate other than 0.
TEST(SettlementSummaryTest, InterestOnlyAboveTheMinimumAndTheBalanceEachCaseCarries) {
  struct Case {
    const char* what;
    VatPeriod period;
    const char* previous;
    const char* salesVat;
    const char* minimum;
    const char* rate;
    bool interest;
    const char* interestAmount;
    const char* stored;
  };
  // Interest is the debit times the rate in percent: 1000 at 1 gives 10, and 1234.57 at 1.5 gives
  // 18.51855, kept as 18.5186. The monthly case reads 50 from slot 6 and stores 50 - 20 = 30 in
  // slot 7.
  const Case cases[] = {
      {"credit", VatPeriod::quarterly(2), "100", "40", "25.82", "1", false, "0", "60"},
      {"zero", VatPeriod::quarterly(2), "40", "40", "25.82", "1", false, "0", "0"},
      {"zero with no minimum", VatPeriod::quarterly(2), "40", "40", "0", "1", false, "0", "0"},
      {"debit a cent below the minimum", VatPeriod::quarterly(2), "0", "25.81", "25.82", "1", false, "0", "-25.81"},
      {"debit at the minimum", VatPeriod::quarterly(2), "0", "25.82", "25.82", "1", false, "0", "0"},
      {"debit above the minimum", VatPeriod::quarterly(3), "0", "1000", "25.82", "1", true, "10", "0"},
      {"rate of 1.5 keeps four decimals", VatPeriod::quarterly(4), "0", "1234.57", "25.82", "1.5", true, "18.5186", "0"},
      {"rate of 0", VatPeriod::quarterly(2), "0", "1000", "25.82", "0", false, "0", "0"},
      {"monthly store goes to the month", VatPeriod::monthly(7), "50", "20", "25.82", "0", false, "0", "30"},
  };
  for (const Case& c : cases) {
    SettlementSettings s = monthly(1);
    s.period = c.period;
    s.interest = true;
    s.interestRate = money(c.rate);
    s.minimumVatDebit = money(c.minimum);
    VatBalanceSlots balances;
    balances.slot(previousBalanceSlot(c.period)) = money(c.previous);
    VatBooks books;
    books.sales = {line(c.period.kind == VatPeriodKind::Monthly ? c.period.month : c.period.quarter * 3, "22", "1", c.salesVat)};
    const SettlementResult r = settle(s, books, balances);
    EXPECT_EQ(r.figures.interestApplies, c.interest) << c.what;
    EXPECT_EQ(r.figures.InterestAmount, money(c.interestAmount)) << c.what;
    ASSERT_TRUE(r.store) << c.what;
    EXPECT_EQ(*r.store, (StoredBalance{*periodBalanceSlot(c.period), money(c.stored)})) << c.what;
    EXPECT_EQ(r.lines.join('\n').contains("Interessi:"), c.interest) << c.what;
  }
  // The figure keeps four decimals but the print shows two: 18.5186 appears as 18,52, and the
  // total 1234.57 + 18.5186 = 1253.0886 as 1.253,09.
  SettlementSettings s = monthly(1);
  s.period = VatPeriod::quarterly(4);
  s.interest = true;
  s.interestRate = money("1.5");
  VatBooks books;
  books.sales = {line(12, "22", "1", "1234.57")};
  const QStringList lines = settle(s, books).lines;
  const qsizetype at = lines.indexOf("Iva a debito:             1.234,57");
  ASSERT_GT(at, 0);
  EXPECT_EQ(lines.mid(at + 1, 3), (QStringList{"Interessi:                   18,52", sectionRule(false), "Totale a debito:          1.253,09"}));
}

TEST(SettlementSummaryTest, AnUnreadableBalancesRecordStartsFromZeroAndTheYearStoresNothing) {
  VatBooks books;
  books.purchases = {line(5, "22", "100", "22")};
  SettlementSettings s = monthly(6);
  const SettlementResult r = settle(s, books, std::nullopt);
  EXPECT_EQ(r.figures.PreviousBalance, Currency());
  s.period = VatPeriod::annual();
  VatBalanceSlots balances;
  // The year opens from slot 13, so -7 + 22 = 15. The 1000 in slot 5 would show up in the balance
  // if a month's slot were read instead.
  balances.slot(13) = money("-7");
  balances.slot(5) = money("1000");
  const SettlementResult year = settle(s, books, balances);
  EXPECT_EQ(year.figures.PreviousBalance, money("-7"));
  EXPECT_EQ(year.figures.SettlementBalance, money("15"));
  EXPECT_EQ(year.store, std::nullopt);
  EXPECT_TRUE(year.lines.contains("Debito precedente :           7,00"));
}

// A year with lines in every month: invoices and credit notes of each class, split payment.
VatBooks spreadYear() {
  VatBooks books;
  for (int m = 1; m <= 12; ++m) {
    const QString t = QString::number(100 * m);
    books.purchases.push_back(line(m, "22", qPrintable(t), qPrintable(QString::number(22 * m))));
    books.purchases.push_back(line(m, m % 2 ? "10" : "a1", "50.50", "5.05"));
    books.purchases.push_back(line(m, "22I", "10", "2.2"));
    books.purchases.push_back(line(m, "E15", "7", "0"));
    // These credit notes outweigh the purchases of code 10 over the year: 6 * 50.50 - 4 * 80 =
    // -17. Up to November the sum is still 303 - 240 = 63, which the ventilation test below relies
    // on.
    if (m % 3 == 0) books.purchases.push_back(line(m, "10", "-80", "-8"));
    books.sales.push_back(line(m, "22", qPrintable(t), qPrintable(QString::number(22 * m)), m % 4 ? "" : "1"));
    books.sales.push_back(line(m, "05", "33.33", "0.17"));
    books.receipts.push_back(line(m, "10", "9.09", "0.91"));
    books.receipts.push_back(line(m, "E0", "3", "0"));
  }
  return books;
}

// The yearly run has to select and class lines exactly as the monthly runs do, split payment
// included. Euro rounding stays off, because rounded months need not add up to a rounded year: two
// months of 10.50 would give 11 + 11 = 22 against 21.
TEST(AnnualSettlementTest, TheYearsRowsAreTheSumsOfTheTwelveMonths) {
  const VatBooks books = spreadYear();
  SettlementSettings year = monthly(1);
  year.period = VatPeriod::annual();
  const SettlementResult annual = settle(year, books);
  VatRowTotals purchases{}, sales{}, receipts{};
  Currency purchaseVat, salesVat, receiptsVat;
  for (int m = 1; m <= 12; ++m) {
    const SettlementResult month = settle(monthly(m), books);
    for (int r = 0; r < VatCodeRowCount; ++r) {
      purchases[r].taxable += month.purchaseRows[r].taxable;
      purchases[r].vat += month.purchaseRows[r].vat;
      sales[r].taxable += month.salesRows[r].taxable;
      sales[r].vat += month.salesRows[r].vat;
      receipts[r].taxable += month.receiptsRows[r].taxable;
      receipts[r].vat += month.receiptsRows[r].vat;
    }
    purchaseVat += month.figures.PeriodPurchaseVat;
    salesVat += month.figures.PeriodSalesVat;
    receiptsVat += month.figures.PeriodReceiptsVat;
  }
  for (int r = 0; r < VatCodeRowCount; ++r) {
    EXPECT_EQ(annual.purchaseRows[r].taxable, purchases[r].taxable) << r;
    EXPECT_EQ(annual.purchaseRows[r].vat, purchases[r].vat) << r;
    EXPECT_EQ(annual.salesRows[r].taxable, sales[r].taxable) << r;
    EXPECT_EQ(annual.salesRows[r].vat, sales[r].vat) << r;
    EXPECT_EQ(annual.receiptsRows[r].taxable, receipts[r].taxable) << r;
    EXPECT_EQ(annual.receiptsRows[r].vat, receipts[r].vat) << r;
  }
  EXPECT_EQ(annual.figures.PeriodPurchaseVat, purchaseVat);
  EXPECT_EQ(annual.figures.PeriodSalesVat, salesVat);
  EXPECT_EQ(annual.figures.PeriodReceiptsVat, receiptsVat);
  EXPECT_FALSE(annual.lines.join('\n').contains("Interessi:"));
  EXPECT_EQ(annual.lines.last(), " ");
}

// Purchases accumulate from January, so these three periods cover the same twelve months and must
// print the same rows. November has to differ: code 10 is still positive there and takes a share,
// while over the full year it nets below 0 and rate 22 takes all the receipts.
TEST(AnnualSettlementTest, TheYearsVentilationIsDecembersAndTheFourthQuarters) {
  const VatBooks books = spreadYear();
  auto ventilated = [&](const VatPeriod& period) {
    SettlementSettings s = monthly(1);
    s.period = period;
    s.ventilation = true;
    s.receiptsAmount = money("12345.67");
    s.excludedCodes = {"A1", "", "", "", ""};
    const SettlementResult r = settle(s, books);
    const qsizetype at = r.lines.indexOf("Aliquota                Imposta");
    const qsizetype end = r.lines.indexOf(sectionRule(false), at);
    return std::pair{r.figures.PeriodReceiptsVat, r.lines.mid(at, end - at + 2)};
  };
  const auto year = ventilated(VatPeriod::annual());
  // One row already makes four lines with the titles, the rule and the line after it, so this
  // rules out a match between empty tables.
  EXPECT_GT(year.second.size(), 3);
  EXPECT_EQ(ventilated(VatPeriod::monthly(12)), year);
  EXPECT_EQ(ventilated(VatPeriod::quarterly(4)), year);
  EXPECT_NE(ventilated(VatPeriod::monthly(11)).first, year.first);
}

// The same book with its codes and boxes typed in other letter cases (lines stored before the
// journals kept the table's spelling, and after) settles as the book in the table's spelling.
TEST(VentilationTest, ABookTypedInMixedCaseSettlesAsInTheTablesSpelling) {
  VatBooks asTable = spreadYear();
  for (std::vector<VatJournalLine>* book : {&asTable.purchases, &asTable.sales, &asTable.receipts})
    for (VatJournalLine& l : *book) l.VatCode = l.VatCode.toUpper();  // the table's codes are upper-case
  VatBooks mixed = asTable;
  // The counter runs on through the three books, so every second line is lowered. Codes of digits
  // alone do not change, hence the assertion below that some code did.
  int turn = 0;
  for (std::vector<VatJournalLine>* book : {&mixed.purchases, &mixed.sales, &mixed.receipts})
    for (VatJournalLine& l : *book)
      if (++turn % 2) l.VatCode = l.VatCode.toLower();
  ASSERT_NE(mixed.purchases, asTable.purchases);
  // The second pair also moves the codes to other boxes and leaves gaps, since the position of an
  // excluded code must not matter.
  const struct {
    std::array<QString, 5> asTable;
    std::array<QString, 5> mixed;
  } boxes[] = {
      {{"A1", "", "", "", ""}, {"a1", "", "", "", ""}},
      {{"A1", "10", "", "", ""}, {"", "10", "", "a1", ""}},
      {{"A1", "", "", "", ""}, {"A1", "", "", "", ""}},  // the box as the table spells it, the lines not
  };
  for (const auto& b : boxes) {
    for (const VatPeriod& period : {VatPeriod::monthly(3), VatPeriod::quarterly(2), VatPeriod::annual()}) {
      SCOPED_TRACE(b.mixed[0].toStdString() + " " + std::to_string(int(period.kind)));
      SettlementSettings s = monthly(1);
      s.period = period;
      s.ventilation = true;
      s.receiptsAmount = money("12345.67");
      s.excludedCodes = b.asTable;
      const SettlementResult expected = settle(s, asTable);
      s.excludedCodes = b.mixed;
      const SettlementResult got = settle(s, mixed);
      EXPECT_EQ(got.figures, expected.figures);
      EXPECT_EQ(got.lines, expected.lines);
      EXPECT_TRUE(got.unmatchedCodes.isEmpty());
      EXPECT_TRUE(got.unknownVentilationCodes.isEmpty());
    }
  }
}

}  // namespace
}  // namespace zenfo::test
