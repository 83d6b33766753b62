// The D records the working lists give: which fields each quadro writes from which column and
// when, each value kind's form, and the modules the rows fill.
#include "spesometro/spesometro_cells.h"

#include <gtest/gtest.h>

namespace zenfo::test {
namespace {

WorkingRow rowOf(const QString& text, const QStringList& cells) {
  WorkingRow row;
  row.text = text;
  for (const QString& cell : cells) row.cells.push_back({cell, CellAlignment::Left});
  return row;
}

// Each cell as code[value] as the record lays it out.
QStringList quadroCellTexts(const std::vector<QuadroCell>& cells) {
  QStringList texts;
  for (const QuadroCell& cell : cells) {
    FixedRecord record(u'D');
    EXPECT_TRUE(record.addPair(cell.code, cell.value, cell.form));
    for (const RecordPair& pair : recordPairs(record.data()))
      if (!pair.code.trimmed().isEmpty()) texts << pair.code.toString() + u'[' + pair.value.toString() + u']';
  }
  return texts;
}

TEST(SpesometroCells, AnFeRowWritesItsFieldsInOrderEachWhenItHoldsAValue) {
  const WorkingRow row = rowOf("Rossi && C.", {"01234567890", "rssmra70a01h501u", "08/03/2016", "12", "1234567.5", "271604",
                                               "X", "x", "A - Autovetture", "1"});
  EXPECT_EQ(quadroCellTexts(rowCells(quadroLayout(Quadro::FE), 2, row)),
            (QStringList{"FE002001[01234567890     ]", "FE002002[RSSMRA70A01H501U]", "FE002004[               1]",
                         "FE002005[A               ]", "FE002008[        08032016]", "FE002009[12              ]",
                         "FE002010[         1234567]", "FE002011[          271604]", "FE002012[               1]"}))
      << "a lower-case x is no mark";
  EXPECT_TRUE(rowCells(quadroLayout(Quadro::FE), 1, rowOf("Rossi", QStringList(10, QStringLiteral("  ")))).empty());
}

TEST(SpesometroCells, AnFrSummaryRowWritesItsFlagInPlaceOfTheVatNumber) {
  const QuadroLayout& fr = quadroLayout(Quadro::FR);
  EXPECT_EQ(quadroCellTexts(rowCells(fr, 1, rowOf(" ", {"RIEPILOGATIVO", "", "500", "110", "", "", ""}))),
            (QStringList{"FR001002[               1]", "FR001008[             500]", "FR001009[             110]"}));
  EXPECT_EQ(quadroCellTexts(rowCells(fr, 1, rowOf("Verdi", {"09876543210", "10/01/2016", "999999.99", "", "", "X", "X"}))),
            (QStringList{"FR001001[09876543210     ]", "FR001004[        10012016]", "FR001006[               1]",
                         "FR001007[               1]", "FR001008[          999999]"}))
      << "999,999.99 is not above 999,999 whole euros";
}

TEST(SpesometroCells, AmountsAreTheWholeEurosOfTheirMagnitude) {
  const std::pair<const char*, std::optional<qint64>> cases[] = {
      {"1234.5", 1234}, {"3600,5", 3600}, {"-1234", 1234}, {"-0", 0}, {"-.5", 0}, {"1.234,5", std::nullopt}, {"abc", std::nullopt},
  };
  for (const auto& [text, euros] : cases) EXPECT_EQ(wholeEurosOf(text), euros) << text;
}

TEST(SpesometroCells, FnAndSeUpperCaseTheirTextsAndContinueLongOnes) {
  const QString longName = QStringLiteral("Smith && Jones International Trading Company");  // 43 with one "&"
  const WorkingRow fn = rowOf(longName, {"1 High Street", "London", "031", "", "", "", "", "", "", "12/03/2016", "inv-7",
                                         "1500", "0", "B - Caravan"});
  EXPECT_EQ(quadroCellTexts(rowCells(quadroLayout(Quadro::FN), 3, fn)),
            (QStringList{"FN003007[SMITH & JONES IN]", "FN003007[+TERNATIONAL TRA]", "FN003008[LONDON          ]",
                         "FN003009[             031]", "FN003010[1 HIGH STREET   ]", "FN003012[        12032016]",
                         "FN003013[INV-7           ]", "FN003014[B               ]", "FN003015[            1500]",
                         "FN003016[               0]"}));

  const WorkingRow se = rowOf("Acme", {"", "", "", "", "", "", "", "", "", "gb123", "12/03/2016", "7", "10", "2"});
  EXPECT_EQ(quadroCellTexts(rowCells(quadroLayout(Quadro::SE), 1, se)),
            (QStringList{"SE001007[ACME            ]", "SE001011[GB123           ]", "SE001013[        12032016]",
                         "SE001014[7               ]", "SE001015[              10]", "SE001016[               2]"}));
}

TEST(SpesometroCells, RowsFillModulesNumberedOverTheFile) {
  std::vector<std::vector<WorkingRow>> lists(7);
  for (int i = 1; i <= 7; ++i)
    lists[size_t(Quadro::FE)].push_back(rowOf("Cliente", {"0123456789" + QString::number(i), "", "08/03/2016", QString::number(i), "10", "2"}));
  lists[size_t(Quadro::FR)].push_back(rowOf("Fornitore", {"09876543210", "10/01/2016", "500", "110"}));
  QString out;
  ASSERT_EQ(appendQuadroRecords(QStringLiteral("rssmra70a01h501u "), lists, out).value(), 3);
  const QStringList records = out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(records.size(), 3);
  for (const QString& record : records) {
    EXPECT_EQ(record.size(), 1898);
    EXPECT_TRUE(record.endsWith(u'A'));
    EXPECT_EQ(record.left(25), record.left(1) + "RSSMRA70A01H501U" + record.mid(17, 8));
  }
  EXPECT_EQ(records[0].mid(17, 8), "00000001");
  EXPECT_EQ(records[1].mid(17, 8), "00000002");
  EXPECT_EQ(records[2].mid(17, 8), "00000003") << "the next quadro goes on with the numbering";
  EXPECT_EQ(records[0].mid(89 + 5 * 24 * 6 - 24, 8), "FE006011") << "six rows of five cells";
  EXPECT_EQ(records[1].mid(89, 24), "FE00100101234567897     ") << "the seventh row opens module 2 at row 001";
  EXPECT_EQ(records[1].left(1897).mid(89 + 5 * 24).trimmed(), "") << "then blanks";
  EXPECT_EQ(records[2].mid(89, 8), "FR001001");
}

// The writer stops at a cell that finds no room; no quadro lets that happen. Each module's widest
// record, taken past what any row holds (every rule's cell, even those whose conditions exclude
// one another, a long text always in two pairs), still fits.
TEST(SpesometroCells, TheWidestModuleOfEveryQuadroFitsOneRecord) {
  for (const QuadroLayout& layout : quadroLayouts()) {
    FixedRecord record(u'D');
    bool fits = true;
    for (int row = 1; row <= layout.rowsPerModule; ++row)
      for (const CellRule& rule : layout.cells) {
        const bool longText = rule.kind == CellValueKind::LongText;
        const QString code = QStringLiteral("%1%2%3").arg(layout.letters).arg(row, 3, 10, QChar(u'0')).arg(rule.field, 3, 10, QChar(u'0'));
        fits = fits && record.addPair(code, QString(longText ? 31 : 16, u'X'), longText ? PairForm::Long : PairForm::Left);
      }
    EXPECT_TRUE(fits) << layout.letters.toString().toStdString();
  }
}

} // namespace
} // namespace zenfo::test
