// The sales VAT register composed from the golden book of 2016 and compared with pages written
// by hand; the gaps in the numbering, the page breaks, the month's lines read by range.
#include "vat_fixture.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "support/expected_text.h"
#include "vat/sales_register.h"
#include "common/working_context.h"

#include <QRegularExpression>

namespace zenfo::test {
namespace {

class SalesRegisterTest : public VatTest {
 protected:
  void SetUp() override {
    VatTest::SetUp();
    loadTestBook("vat_codes.book");
    loadTestBook("sales_2016.book");
    context.company = {"ROSSI SRL", "Via Roma 1", "10100 Torino TO", "01234567890"};
    context.workYear = "2016";
    context.linesPerPage = 65;
  }

  SalesRegisterRun run(const SalesRegisterSettings& settings) {
    return runSalesRegister(settings, context, {}, {});
  }
  static QString expected(const QString& name) { return expectedText(__FILE__, name); }

  RegisterContext context;
};

SalesRegisterSettings month(int m, int firstNumber) {
  SalesRegisterSettings settings;
  settings.month = m;
  settings.firstNumber = firstNumber;
  return settings;
}

TEST_F(SalesRegisterTest, GoldenBookPrintsThePagesWrittenByHand) {
  struct Case {
    const char* expected;
    SalesRegisterSettings settings;
    int lastNumber;
  };
  SalesRegisterSettings aprilWithYears = month(4, 9);
  aprilWithYears.sheets = {true, true, 5, "2016"};
  aprilWithYears.numberWithYear = true;
  aprilWithYears.blankTopLines = 2;
  SalesRegisterSettings marchSectional = month(3, 1);
  marchSectional.sectional = true;
  marchSectional.sheets = {true, false, 12, "2016"};
  SalesRegisterSettings aprilSectional = month(4, 3);
  aprilSectional.sectional = true;
  SalesRegisterSettings mayWithoutCompany = month(5, 12);
  mayWithoutCompany.companyHeading = false;
  const Case cases[] = {
      {"sales_2016_03.txt", month(3, 1), 8},
      {"sales_2016_04_year_sheets.txt", aprilWithYears, 11},
      {"sales_sectional_2016_03.txt", marchSectional, 2},
      {"sales_sectional_2016_04.txt", aprilSectional, 3},
      {"sales_2016_05_empty.txt", mayWithoutCompany, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const SalesRegisterRun printed = run(c.settings);
    EXPECT_TRUE(printed.journalRead);
    EXPECT_EQ(pagesText(printed.result.pages), expected(c.expected));
    EXPECT_EQ(printed.result.lastNumber, c.lastNumber);
  }
  EXPECT_TRUE(failures.empty());
}

// Lines made for the case at hand: one VAT line of 100 + 22% per document, or an amount outside
// VAT when the number is empty.
SalesJournalRecord salesRegisterLine(const QString& number, const QString& day = "10") {
  SalesJournalRecord r;
  r.Month = "03";
  r.RegistrationDate = day + "/03/2016";
  r.DocumentNumber = number;
  if (number.isEmpty()) {
    r.OtherAmount = 5;
    r.Description = "Bolli";
  } else {
    r.DocumentDate = r.RegistrationDate;
    r.PartyKey = "00060";
    r.TaxableAmount = 100;
    r.VatCode = "22";
    r.VatRateText = " 22";
    r.VatAmount = 22;
  }
  return r;
}

VatCodeSnapshot twentyTwo() {
  std::array<VatRow, VatCodeRowCount> rows;
  rows[0] = {"22", 22, 0, "Iva 22%"};
  return VatCodeSnapshot(rows);
}

SalesRegisterResult compose(const std::vector<SalesJournalRecord>& lines, int linesPerPage = 65,
                            const SalesRegisterSettings& settings = month(3, 1)) {
  RegisterContext context{{"ROSSI SRL", "Via Roma 1", "10100 Torino TO", "01234567890"}, "2016", linesPerPage};
  const VatCodeSnapshot codes = twentyTwo();
  return composeSalesRegister(settings, context, codes, lines, [](const QString&) { return QStringLiteral("Bianchi Srl"); });
}

TEST(SalesRegisterGaps, OneMessagePerGapInOrderNoneForTheFirstEntryOrAfterAnEntryWithoutNumber) {
  struct Case {
    const char* what;
    std::vector<SalesJournalRecord> lines;
    std::vector<NumberGap> gaps;
  };
  const Case cases[] = {
      {"first entry", {salesRegisterLine("00005")}, {}},
      {"in sequence, two lines of one document", {salesRegisterLine("00001"), salesRegisterLine("00002"), salesRegisterLine("00002"), salesRegisterLine("00003")}, {}},
      {"forward and back", {salesRegisterLine("00001"), salesRegisterLine("00003"), salesRegisterLine("00002")}, {{1, 3}, {3, 2}}},
      {"after an amount outside VAT", {salesRegisterLine("00001"), salesRegisterLine(""), salesRegisterLine("00009")}, {}},
      {"sectional values", {salesRegisterLine("20014"), salesRegisterLine("20016")}, {{20014, 20016}}},
  };
  for (const Case& c : cases) {
    SalesRegisterSettings settings = month(3, 1);
    settings.sectional = QString(c.what) == "sectional values";
    EXPECT_EQ(compose(c.lines, 65, settings).gaps, c.gaps) << c.what;
  }
  EXPECT_EQ(numberGapMessage({5, 7}), "Salto fattura dal numero: 5- 7");
  EXPECT_EQ(numberGapMessage({20014, 20016}), "Salto fattura dal numero: 20014- 20016");
}

// With the nine heading lines and three lines per document, the count passes 20 with the fourth
// document and 21 with the fifth: the page closes after that document, with the long rule.
TEST(SalesRegisterPages, ThePageBreaksAfterTheRecordThatPassesTheCount) {
  const std::vector<SalesJournalRecord> six = {salesRegisterLine("00001"), salesRegisterLine("00002"), salesRegisterLine("00003"),
                                               salesRegisterLine("00004"), salesRegisterLine("00005"), salesRegisterLine("00006")};
  for (const auto& [linesPerPage, documentsOnFirstPage] : {std::pair{20, 4}, std::pair{21, 5}}) {
    SCOPED_TRACE(linesPerPage);
    const SalesRegisterResult result = compose(six, linesPerPage);
    ASSERT_GE(result.pages.size(), 2u);
    const QStringList& first = result.pages[0];
    EXPECT_EQ(first.size(), 9 + 3 * documentsOnFirstPage + 1);
    EXPECT_EQ(first.last(), macronRule(97));
    EXPECT_TRUE(first[first.size() - 2].contains("Bianchi Srl"));
    // The next page starts with the whole heading, then the next document's separator.
    EXPECT_EQ(result.pages[1].mid(0, 9), result.pages[0].mid(0, 9));
    EXPECT_EQ(result.pages[1][9], dashRule(97));
    EXPECT_TRUE(result.pages[1][10].startsWith(QStringLiteral("%1 ").arg(documentsOnFirstPage + 1, 5, 10, QChar('0'))));
  }
}

// The summary gets a page of its own only when the count passes the page's lines less 15: with
// 30 lines, two documents end at 15 and three at 18.
TEST(SalesRegisterPages, TheSummaryHasItsOwnPageOnlyPastTheLastFifteenLines) {
  const SalesRegisterResult two = compose({salesRegisterLine("00001"), salesRegisterLine("00002")}, 30);
  ASSERT_EQ(two.pages.size(), 1u);
  EXPECT_TRUE(two.pages[0].contains("T O T A L I"));

  SalesRegisterSettings numbered = month(3, 1);
  numbered.sheets = {true, false, 7, "2016"};
  const SalesRegisterResult three = compose({salesRegisterLine("00001"), salesRegisterLine("00002"), salesRegisterLine("00003")}, 30, numbered);
  ASSERT_EQ(three.pages.size(), 2u);
  // The first page ends with the totals' underline, not with a closing rule.
  EXPECT_TRUE(three.pages[0].last().endsWith(macronRule(17)));
  const QStringList& summary = three.pages[1];
  EXPECT_EQ(summary.mid(0, 7), three.pages[0].mid(0, 7).replaceInStrings(QRegularExpression(" 7$"), " 8"));
  EXPECT_EQ(summary[7], "");
  EXPECT_EQ(summary[8], "T O T A L I");
}

TEST_F(SalesRegisterTest, ACodeMissingFromTheTableIsReportedOncePerPrintAndStaysOutOfTheSummary) {
  loadTestBook("unknown_codes.book");
  const SalesRegisterRun printed = run(month(7, 1));
  EXPECT_EQ(printed.result.unknownCodes, (QStringList{"X9", "Y1"}));
  EXPECT_EQ(failures, (std::vector<ReportedFailure>{{isam::NotFound, 5, 9, 803}, {isam::NotFound, 5, 9, 803}}));
  const QStringList& page = printed.result.pages[0];
  const QString x9 = page[page.indexOf(QRegularExpression(".*    100,00.*"))];
  EXPECT_EQ(x9.mid(72, 15), QString(15, u' '));
  // Only the known code's line reaches the summary.
  EXPECT_TRUE(page.contains("22" + QString(15, u' ') + "         11,00" + "          2,42"));
  EXPECT_TRUE(page.contains(QString(17, u' ') + "         11,00" + "          2,42"));
}

// Amounts wider than their columns widen the line whole, each kept apart by a blank.
// The range scan delivers exactly the month's lines of a walk along the whole index, in the same
// order, whatever the shape of their keys.
TEST_F(SalesRegisterTest, TheMonthsRangeHoldsExactlyTheMonthsLinesInIndexOrder) {
  loadTestBook("unknown_codes.book");
  OpenSalesJournalFile();
  ASSERT_TRUE(workingContext().isOpen<SalesJournalRecord>());
  const Table<SalesJournalRecord> journal = workingContext().table<SalesJournalRecord>();
  std::vector<SalesJournalRecord> all;
  if (journal.walk(Table<SalesJournalRecord>::on<&SalesJournalRecord::DateNumberKey>, Direction::Forward,
               [&](const Read<SalesJournalRecord>& read) {
                 all.push_back(read.record());
                 return true;
               }) != isam::NotFound)
    ADD_FAILURE() << "the journal could not be read";
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    std::vector<SalesJournalRecord> walked, scanned;
    for (const SalesJournalRecord& r : all)
      if (r.Month.toInt() == m) walked.push_back(r);
    const int32_t journal = workingContext().handleOf<SalesJournalRecord>();
    EXPECT_EQ(scanSalesJournalMonth(journal, m, "2016", [&](const SalesJournalRecord& r) {
                scanned.push_back(r);
                return true;
              }),
              0);
    EXPECT_EQ(scanned, walked);
  }
  CloseSalesJournalFile();
}

} // namespace
} // namespace zenfo::test
