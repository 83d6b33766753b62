// The ground every VAT print stands on: the VAT code snapshot and its matching rule, the fixed
// columns, and the book loader the VAT tests share.
#include "vat_fixture.h"

#include "common/data_file_images.h"
#include "common/records/table.h"
#include "support/journal_book.h"
#include "vat/register_columns.h"
#include "vat/vat_code_snapshot.h"
#include "common/working_context.h"
#include "support/stored_record.h"

#include <QTemporaryFile>

namespace zenfo::test {
namespace {

TEST(VatRow, MatchesUpperCasedUntrimmedCodesAndClassesByRateThenPercent) {
  const VatRow ordinary{"22", 22, 0, "Ordinaria"};
  const VatRow lower{"e10", 0, 0, "Esente"};
  const VatRow free{};
  struct Case {
    const VatRow& row;
    QString code;
    bool matches;
  };
  const Case cases[] = {{ordinary, "22", true},   {ordinary, "22 ", false}, {ordinary, " 22", false},
                        {lower, "E10", true},     {lower, "e10", true},     {free, "", false},
                        {ordinary, "", false}};
  for (const Case& c : cases) EXPECT_EQ(c.row.matches(c.code), c.matches) << c.row.code.toStdString() << " ~ " << c.code.toStdString();

  struct ClassCase {
    VatRow row;
    VatClass expected;
  };
  const ClassCase classes[] = {{{"22", 22, 0, ""}, VatClass::Ordinary},
                               {{"22I", 22, 100, ""}, VatClass::NonDeductible},
                               {{"E10", 0, 0, ""}, VatClass::Exempt},
                               {{"E0", 0, 100, ""}, VatClass::Exempt},  // the rate decides first
                               {{"", 22, 0, ""}, VatClass::None}};
  for (const ClassCase& c : classes) EXPECT_EQ(c.row.vatClass(), c.expected) << c.row.code.toStdString();
}

class VatGroundTest : public VatTest {};

TEST_F(VatGroundTest, SnapshotReadsEachRowOnceReportingAtItsPositionAndLeavesMissingRowsEmpty) {
  // Row "04" gone from the table, row "05" with a lower-case code, row "06" without a code.
  ASSERT_EQ(workingContext().table<VatCodeRecord>().remove("04"), 0);
  VatCodeRecord lowerCase{};
  lowerCase.VatCode = "e15";
  lowerCase.VatDescription = "Esente art.15";
  ASSERT_EQ(workingContext().table<VatCodeRecord>().put("05", lowerCase, isam::InsertOrReplace), 0);
  VatCodeRecord unused{};
  unused.VatRate = 10;
  unused.VatDescription = "riga libera";
  ASSERT_EQ(workingContext().table<VatCodeRecord>().put("06", unused, isam::InsertOrReplace), 0);

  const std::optional<VatCodeSnapshot> read = VatCodeSnapshot::read(VatCodeSnapshot::salesRegisterPositions());
  ASSERT_TRUE(read);
  const VatCodeSnapshot& snapshot = *read;

  EXPECT_EQ(failures, (std::vector<ReportedFailure>{{isam::NotFound, 5, 9, 7811}}));
  EXPECT_FALSE(snapshot.row(4).inUse());
  EXPECT_FALSE(snapshot.row(6).inUse());
  EXPECT_EQ(snapshot.row(6).description, "");
  EXPECT_EQ(snapshot.rowOf("22"), 0);
  EXPECT_EQ(snapshot.rowOf("22i"), 3);
  EXPECT_EQ(snapshot.rowOf("E15"), 5);
  EXPECT_EQ(snapshot.rowOf("E10"), std::nullopt);
  EXPECT_EQ(snapshot.rowOf(""), std::nullopt);
  EXPECT_EQ(snapshot.row(3).vatClass(), VatClass::NonDeductible);
  EXPECT_EQ(snapshot.row(0).rate, 22);

  failures.clear();
  EXPECT_TRUE(VatCodeSnapshot::read(VatCodeSnapshot::consecutivePositions(807)));
  EXPECT_EQ(failures, (std::vector<ReportedFailure>{{isam::NotFound, 5, 9, 811}}));
}

TEST(RegisterColumns, AmountsRatesAndTextsFillTheirColumnsAndAreNeverCut) {
  const auto units = [](int64_t u) { return Currency::fromUnits(u); };
  struct Case {
    Currency value;
    QStringView pattern;
    int width;
    ZeroAmount zero;
    QString expected;
  };
  const Case cases[] = {
      {Currency::fromWhole(100), LineAmountPattern, 10, ZeroAmount::Blank, "    100,00"},
      {Currency::fromWhole(-100), LineAmountPattern, 10, ZeroAmount::Blank, "   -100,00"},
      {Currency(), LineAmountPattern, 10, ZeroAmount::Blank, "          "},
      {Currency(), LineAmountPattern, 10, ZeroAmount::Written, "      0,00"},
      // Not 0, though it rounds to it: written.
      {units(1), LineAmountPattern, 10, ZeroAmount::Blank, "      0,00"},
      {units(55), OtherAmountPattern, 10, ZeroAmount::Blank, "      0,01"},
      {units(1234567), SummaryAmountPattern, 14, ZeroAmount::Blank, "        123,46"},
      {units(12345678900), SummaryAmountPattern, 14, ZeroAmount::Blank, "  1.234.567,89"},
      {units(-12345678900), SummaryAmountPattern, 14, ZeroAmount::Blank, " -1.234.567,89"},
      // As wide as the column or wider: whole after a blank, and the line widens.
      {units(123456789000), LineAmountPattern, 10, ZeroAmount::Blank, " 12345678,90"},
      {units(-10000000000), LineAmountPattern, 10, ZeroAmount::Blank, " -1000000,00"},
      {units(10000000000), LineAmountPattern, 10, ZeroAmount::Blank, " 1000000,00"},
      {units(9999999900), LineAmountPattern, 10, ZeroAmount::Blank, " 999999,99"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(amountColumn(c.value, c.pattern, c.width, c.zero), c.expected) << c.value.toString().toStdString();

  EXPECT_EQ(rateText(22), "22");
  EXPECT_EQ(rateText(4), "4");
  EXPECT_EQ(rateText(5.5), "5.5");
  EXPECT_EQ(rateText(0.5), "0.5");
  EXPECT_EQ(rateText(0), "");

  EXPECT_EQ(leftColumn("Esente", 10), "Esente    ");
  EXPECT_EQ(leftColumn("Descrizione lunga", 10), "Descrizione lunga");
  EXPECT_EQ(rightColumn("12", 5), "   12");

  struct NumberCase {
    QString text;
    double value;
  };
  const NumberCase numbers[] = {{" 22", 22}, {"00012", 12}, {"20015", 20015}, {"5.5", 5.5}, {"12/A", 12},
                                {"", 0},     {"  ", 0},     {"A1", 0},        {"-3", -3}};
  for (const NumberCase& n : numbers) EXPECT_EQ(leadingNumber(n.text), n.value) << n.text.toStdString();
}

TEST_F(VatGroundTest, BookLoaderWritesEveryKindOfRecordDerivingWhatTheWindowsDerive) {
  loadTestBook("loader.book");

  EXPECT_EQ(dump("iv"), (std::vector<std::string>{
                            " 1|03|00012|09/03/2016|00060|100|22| 22|22|10/03/2016|0|||2016031000012||0|0||",
                            " 40|03||||0|||0|31/03/2016|3||Rimborso spese|20160331||0|0||"}));
  EXPECT_EQ(dump("ia"), (std::vector<std::string>{" 2|03||A/7||00061|0|||0|11/03/2016|5.5||Bolli|2016031199999||0|0||"}));
  EXPECT_EQ(dump("ic"), (std::vector<std::string>{" 3|03|20160312|Corrispettivo|-8.2|10| 10|-0.82|0|||0|0||"}));
  const Read<AccountRecord> customer = workingContext().table<AccountRecord>().find("00060");
  ASSERT_TRUE(customer);
  EXPECT_EQ(customer.record().AccountName, "Bianchi Srl");
  EXPECT_EQ(storedRecord(workingContext().table<VatCodeRecord>().find("05")).VatCode, "e15");
  EXPECT_EQ(counter("regiv1"), 7);
}

TEST_F(VatGroundTest, BookLoaderNamesTheLineOfEachProblem) {
  struct Case {
    const char* book;
    QString problem;
  };
  const Case cases[] = {
      {"iv RegistrationDate=01/01/2016\niv Amount=3\n", "line 2: no field Amount"},
      {"# comment\n\niv TaxableAmount=1,5\n", "line 3: TaxableAmount=1,5 is no number"},
      {"xx Month=01\n", "line 1: no file \"xx\" in a book"},
      {"pc AccountName=Rossi\n", "line 1: a record of \"pc\" needs its key"},
      {"iv Description=\"not closed\n", "line 1: not a list of Name=value"},
  };
  for (const Case& c : cases) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(c.book);
    file.close();
    EXPECT_EQ(loadJournalBook(file.fileName()), QStringList{c.problem}) << c.book;
  }
}

} // namespace
} // namespace zenfo::test
