// Records go to the keyed-file engine as typed value lists and come back unchanged; a value
// list that does not fit the record is refused without touching the caller's record.

#include "common/records/account_record.h"
#include "common/records/asset_record.h"
#include "common/records/company_records.h"
#include "common/records/due_date_record.h"
#include "common/records/office_records.h"
#include "common/records/param_record.h"
#include "common/records/vat_balance_record.h"
#include "common/records/withholding_records.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

// Holds characters that take two bytes in UTF-8 (à, è) and one that takes three (€), so a
// conversion through a narrower encoding would not bring it back unchanged.
const QString kAccented = QStringLiteral("Città di Forlì – caffè «è» €");

template <typename T>
T roundTrip(const T& in) {
  // Starts from a default record, so a field that the conversion drops comes back with its default
  // and fails the caller's comparison.
  T out;
  EXPECT_TRUE(T::fromRecord(in.toRecord(), out));
  return out;
}

TEST(RecordConversion, TextIsStoredAsUtf8) {
  CompanyRecord company;
  company.CompanyCity = kAccented;
  const isam::Record values = company.toRecord();
  // Asserted rather than expected, because the lines below index into the list.
  ASSERT_EQ(values.size(), 7u);
  EXPECT_EQ(std::get<std::string>(values[2]), kAccented.toUtf8().toStdString());
  // Five characters but six bytes: à is stored as C3 A0.
  EXPECT_EQ(std::get<std::string>(values[2]).substr(0, 6), "Citt\xC3\xA0");
}

TEST(RecordConversion, AssetWithFullPlanRoundTrips) {
  AssetRecord asset;
  asset.AssetDescription = QStringLiteral("Autovettura aziendale");
  asset.AssetNote = kAccented;
  asset.DepreciationPercent = 25;
  asset.AssetCost = 18300.55;
  asset.LastPlanRow = 60;
  asset.DisposedFlag = 1;
  // Values differ from row to row so that a shifted element is noticed: row 0 has year 2000 and
  // quota -3, row 60 has year 2060 and quota -2.4.
  for (int i = 0; i < AssetPlanRows; ++i) {
    asset.Year[i] = int16_t(2000 + i);
    asset.TotalQuota[i] = 0.01 * i - 3;
    asset.RowNote[i] = QStringLiteral("riga %1 è").arg(i);
    asset.Booked[i] = int16_t(i % 2);
  }
  asset.SpareAmount3 = -1.5;

  const isam::Record values = asset.toRecord();
  // 16 values before the plan, eleven arrays of 61 rows each, then 6 trailing values: 693 in all.
  // Each array is written whole before the next one, not row by row.
  EXPECT_EQ(values.size(), 16u + 11u * 61u + 6u);
  // Row 60 of the year array is the last element before the second array begins.
  EXPECT_EQ(std::get<int16_t>(values[16 + 60]), 2060);
  // Index 77 opens the second array. It holds doubles and was not filled above, so reading 0.0
  // there also shows that TotalQuota, which starts at -3, is not that array.
  EXPECT_EQ(std::get<double>(values[16 + 61]), 0.0);
  EXPECT_EQ(roundTrip(asset), asset);
}

TEST(RecordConversion, PlanRowsReadAndWriteAcrossTheArrays) {
  AssetRecord asset;
  // The initialiser follows the member order of PlanRow; its eighth value, 100, is the one looked
  // up in AnticipatedQuota below.
  PlanRow row{2016, 1000, 20, -5, 15, 150, 10, 100, 250, QStringLiteral("anticipato"), 1};
  asset.setPlanRow(60, row);
  EXPECT_EQ(asset.planRow(60), row);
  EXPECT_EQ(asset.AnticipatedQuota[60], 100);
  // Writing row 60 must leave its neighbour at the defaults.
  EXPECT_EQ(asset.planRow(59), PlanRow{});
}

TEST(RecordConversion, ParameterArraysKeepEveryElement) {
  ParamRecord param;
  param.SpareTextArray1[0] = QStringLiteral("zero");
  param.SpareTextArray3[50] = QStringLiteral("cinquanta");
  param.BackgroundColor = 0x00C0FFEE;
  param.ReminderLetterLines[1] = QStringLiteral("Spett.le ditta,");
  param.ReminderLetterLines[12] = kAccented;
  param.SpareFlags3[1] = -7;
  param.SpareNumbers3[3] = 0.1;
  param.ThemeIndex = 3;
  param.MailProgramPath = QStringLiteral("C:\\Programmi\\posta.exe");
  param.SpareTexts2[8] = QStringLiteral("ultimo");
  EXPECT_EQ(roundTrip(param), param);

  const isam::Record values = param.toRecord();
  EXPECT_EQ(std::get<std::string>(values.back()), "ultimo");
  // Fixes both the position and the width of the colour: std::get throws if the value at 153 is
  // not a 32-bit integer, so adding or removing a value ahead of it is noticed here.
  EXPECT_EQ(std::get<int32_t>(values[153]), 0x00C0FFEE);
}

TEST(RecordConversion, AccountKeepsLeadingAndTrailingFields) {
  AccountRecord supplier;
  supplier.AccountName = QStringLiteral("Rossi Niccolò");
  supplier.City = kAccented;
  supplier.Email = QStringLiteral("n.rossi@example.it");
  // Text made only of blanks must come back at its full length, so the conversion may not trim.
  supplier.ForeignPayeeData = QString(79, QLatin1Char(' '));
  supplier.NaturalPersonFlag = 1;
  supplier.SpareText10 = QStringLiteral("x");
  EXPECT_EQ(roundTrip(supplier), supplier);

  OldAccountRecord old;
  old.AccountName = supplier.AccountName;
  old.Email = supplier.Email;
  old.SpareAmount6 = 4.25;
  EXPECT_EQ(roundTrip(old), old);
}

TEST(RecordConversion, DueDatesFollowTheirBook) {
  DueDateRecord due;
  due.InvoiceNumber = QStringLiteral("00017");
  due.PartyKey = QStringLiteral("00051");
  due.DueAmount = -122.4;
  due.DueDate = QStringLiteral("20160331");
  // The key is the party followed by the date as year, month and day: "0005120160331". The
  // conversion carries it like other text, so the test builds it here.
  due.PartyDueKey = due.PartyKey + due.DueDate;
  due.SpareText1 = QStringLiteral("a");
  due.SpareText2 = QStringLiteral("b");
  due.SpareNumber2 = 9;

  const isam::Record customer = due.toRecord(DueBook::Customers);
  const isam::Record supplier = due.toRecord(DueBook::Suppliers);
  EXPECT_EQ(customer.size(), 13u);
  ASSERT_EQ(supplier.size(), 10u);
  // The supplier list ends with SpareText1; the customer list is three values longer.
  EXPECT_EQ(std::get<std::string>(supplier[9]), "a");

  DueDateRecord back;
  ASSERT_TRUE(DueDateRecord::fromRecord(customer, back, DueBook::Customers));
  EXPECT_EQ(back, due);

  // A supplier record has no customer-only spares: reading one over a used image clears them.
  ASSERT_TRUE(DueDateRecord::fromRecord(supplier, back, DueBook::Suppliers));
  // `back` still held "b" and 9 from the customer read, so these two are empty only if the
  // supplier read resets them.
  DueDateRecord expected = due;
  expected.SpareText2.clear();
  expected.SpareNumber2 = 0;
  EXPECT_EQ(back, expected);

  // Each book accepts only its own layout: 13 values are refused as a supplier, 10 as a customer.
  EXPECT_FALSE(DueDateRecord::fromRecord(customer, back, DueBook::Suppliers));
  EXPECT_FALSE(DueDateRecord::fromRecord(supplier, back, DueBook::Customers));
}

TEST(RecordConversion, SpreadArraysAreSeparateValuesInOrder) {
  VatBalanceRecord balances;
  // Slots count from 1 while the value list counts from 0: slot 1 is PeriodBalance[0] and value 0,
  // slot 13 is PriorYearCredit and value 12. Multiples of 1.25 are exact in binary, so comparing
  // them with equality is sound.
  for (int slot = 1; slot <= 13; ++slot)
    balances.slot(slot) = slot * 1.25;
  EXPECT_EQ(balances.PeriodBalance[0], 1.25);
  EXPECT_EQ(balances.PriorYearCredit, 13 * 1.25);
  const isam::Record values = balances.toRecord();
  ASSERT_EQ(values.size(), 13u);
  for (int slot = 1; slot <= 13; ++slot)
    EXPECT_EQ(std::get<double>(values[slot - 1]), slot * 1.25);
  EXPECT_EQ(roundTrip(balances), balances);

  WithholdingCuRecord cu;
  cu.CausaleCode = QStringLiteral("A");
  cu.Withholding = 200;
  cu.SpareAmounts[22] = 1;
  cu.SpareTexts[5] = QStringLiteral("fine");
  const isam::Record cuValues = cu.toRecord();
  ASSERT_EQ(cuValues.size(), 39u);
  // SpareAmounts starts at index 10, so its element 22 sits at 32; SpareTexts follows from 33, and
  // its element 5 is the last value, at 38.
  EXPECT_EQ(std::get<double>(cuValues[32]), 1.0);
  EXPECT_EQ(std::get<std::string>(cuValues[38]), "fine");
  EXPECT_EQ(roundTrip(cu), cu);
}

TEST(RecordConversion, NotesParametersRoundTrip) {
  NotesParamRecord notes;
  // The elements set here lie at different indexes of their arrays, so an array cut short or
  // shifted would not compare equal.
  notes.NotebookTabColor[5] = 0x0000FF;
  notes.NotecardTabLabel[8] = QStringLiteral("Telefonate più urgenti");
  notes.NotecardLabelInk[1] = 2;
  notes.NotebookCoverColor = 0x808080;
  EXPECT_EQ(roundTrip(notes), notes);
}

TEST(RecordConversion, ValuesThatDoNotFitAreRefusedAndLeaveTheRecordAlone) {
  CounterRecord counter;
  counter.CounterValue = 41;
  counter.CounterText = QStringLiteral("prima");
  const CounterRecord before = counter;

  // The one accepted shape: a 32-bit integer, then text. Each case below departs from it in count,
  // type or order.
  const isam::Record good{int32_t{7}, std::string("x")};
  struct Case {
    const char* what;
    isam::Record values;
  };
  const Case cases[] = {
      {"empty", {}},
      {"short", {int32_t{7}}},
      {"long", {int32_t{7}, std::string("x"), std::string("y")}},
      {"16-bit where 32-bit is due", {int16_t{7}, std::string("x")}},
      {"double where 32-bit is due", {7.0, std::string("x")}},
      {"number where text is due", {int32_t{7}, int32_t{8}}},
      {"fields swapped", {std::string("x"), int32_t{7}}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CounterRecord::fromRecord(c.values, counter)) << c.what;
    // The same counter goes through all the cases, so a partial write would show. In "number where
    // text is due" the first value fits, and storing it before checking the second would turn 41
    // into 7.
    EXPECT_EQ(counter, before) << c.what;
  }
  // The same record then takes the good list, so the refusals came from the values and not from
  // the state of the record.
  ASSERT_TRUE(CounterRecord::fromRecord(good, counter));
  EXPECT_EQ(counter.CounterValue, 7);
}

TEST(RecordConversion, AWrongTypeDeepInAnArrayIsRefused) {
  AssetRecord asset;
  asset.AssetDescription = QStringLiteral("tornio");
  isam::Record values = asset.toRecord();
  // Index 686, with 686 values that fit ahead of it and 6 trailing ones after it: the check has to
  // reach the end of the eleventh array.
  values[16 + 61 * 10 + 60] = 1.0; // the last Booked element, a 16-bit integer
  AssetRecord out;
  out.AssetDescription = QStringLiteral("prima");
  EXPECT_FALSE(AssetRecord::fromRecord(values, out));
  // The description comes early in the record, so it would already read "tornio" if fields were
  // stored while the later ones were still being checked.
  EXPECT_EQ(out.AssetDescription, QStringLiteral("prima"));

  // Leaves 692 values, with the double still in its place.
  values.pop_back();
  EXPECT_FALSE(AssetRecord::fromRecord(values, out));
}

} // namespace
} // namespace zenfo
