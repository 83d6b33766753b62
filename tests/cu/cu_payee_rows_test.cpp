// The payee rows without a window: fields to a row and back, the refusals, the clearing after a
// row command; and the edition's tables the rows depend on.
#include "cu/cu_code_tables.h"
#include "cu/cu_payee_rows.h"
#include "common/numbers.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

const CuEdition& cu2015() { return cuEdition(CuEditionId::Cu2015); }
const CuEdition& cu2016() { return cuEdition(CuEditionId::Cu2016); }

// Fields as a freshly opened window holds them: the lists on their first state.
PayeeFields emptyFields(const PayeeLists& lists) {
  PayeeFields f;
  f.text[3] = QStringLiteral(" ");
  // The untouched date field holds its mask, not an empty text; buildPayeeRow has to turn it into
  // an empty cell.
  f.text[4] = QStringLiteral("__/__/____");
  // Entry 0 of the causale list is the empty one, so a fresh window starts on entry 1, whose code
  // is A.
  f.text[20] = lists.entries[20][1];
  return f;
}

// Compares the trimmed first two characters, so "L" finds only the entry whose code is L followed
// by a blank, and "L1" only its own. An unknown code gives a null string.
QString entryOf(const PayeeLists& lists, const char* code) {
  for (const QString& entry : lists.entries[20])
    if (entry.left(2).trimmed() == QLatin1String(code)) return entry;
  return {};
}

// Each value is chosen to show one rule: outer blanks dropped or kept, letters raised to upper
// case, the causale cut to its code, amounts formatted, the advance box written as a mark.
TEST(CuPayeeRowsTest, FieldsMakeARowByEachColumnsRule) {
  const PayeeLists lists = cuPayeeLists(cu2015());
  PayeeFields f = emptyFields(lists);
  f.text[0] = QStringLiteral("  rssmra80a01h501u ");
  f.text[1] = QStringLiteral(" rossi ");
  f.text[2] = QStringLiteral("mario");
  f.text[3] = QStringLiteral("M");
  f.text[4] = QStringLiteral("01/01/1980");
  f.text[5] = QStringLiteral(" forlì");
  f.text[7] = QStringLiteral("Z2");
  f.text[16] = QStringLiteral("ab 12 ");
  f.text[20] = entryOf(lists, "L1");
  f.text[21] = QStringLiteral("2014");
  f.text[25] = QStringLiteral("2");
  f.advance = true;
  // Units are ten-thousandths: 12345000 / 10000 is 1234,50. In the same way -123000 gives -12,30
  // and 100 gives 0,01.
  f.amount[23] = Currency::fromUnits(12345000);
  f.amount[24] = Currency();
  f.amount[28] = Currency::fromUnits(-123000);
  f.amount[42] = Currency::fromUnits(100);
  const CuPayeeRow row = buildPayeeRow(f);

  EXPECT_EQ(row.cell(0), "RSSMRA80A01H501U");
  EXPECT_EQ(row.cell(1), "ROSSI");
  EXPECT_EQ(row.cell(2), "MARIO");
  EXPECT_EQ(row.cell(3), "M");
  EXPECT_EQ(row.cell(4), "01/01/1980");
  EXPECT_EQ(row.cell(5), QStringLiteral(" FORLÌ"));  // upper case keeps the blank of an untrimmed column
  EXPECT_EQ(row.cell(7), "Z2");
  // The inner and the trailing blank both stay, as this column is not trimmed.
  EXPECT_EQ(row.cell(16), "AB 12 ");
  EXPECT_EQ(row.cell(20), "L1");
  EXPECT_EQ(row.cell(21), "2014");
  EXPECT_EQ(row.cell(22), "X");
  EXPECT_EQ(row.cell(23), "1234,50");
  // A zero amount is written as an empty cell, not as "0,00".
  EXPECT_EQ(row.cell(24), "");
  EXPECT_EQ(row.cell(25), "2");
  EXPECT_EQ(row.cell(28), "-12,30");
  EXPECT_EQ(row.cell(42), "0,01");
  EXPECT_EQ(row.cell(43), "");
  // Every column is checked, so a centred cell anywhere but in the mark's column 22 is caught.
  for (int c = 0; c < CuPayeeRow::kColumns; ++c)
    EXPECT_EQ(row.alignment[size_t(c)], c == 22 ? CuCellAlignment::Centre : CuCellAlignment::Left) << c;

  // The blank sex, the blank date, a one-letter causale, no mark.
  f.text[3] = QStringLiteral(" ");
  f.text[4] = QStringLiteral("__/__/____");
  f.text[20] = lists.entries[20][1];
  f.advance = false;
  const CuPayeeRow plain = buildPayeeRow(f);
  EXPECT_EQ(plain.cell(3), " ");
  EXPECT_EQ(plain.cell(4), "");
  // The code is the first two characters of the entry, so a one-letter causale keeps its following
  // blank.
  EXPECT_EQ(plain.cell(20), "A ");
  EXPECT_EQ(plain.cell(22), "");
}

TEST(CuPayeeRowsTest, ARowGoesBackIntoTheFields) {
  const PayeeLists lists = cuPayeeLists(cu2015());
  // The starting causale Z and category K are there to be recognised afterwards: they tell a field
  // left as it was from one that was reset.
  const PayeeFields before = [&] {
    PayeeFields f = emptyFields(lists);
    f.text[20] = entryOf(lists, "Z");
    f.text[7] = QStringLiteral("K");
    return f;
  }();
  struct Case {
    int column;
    const char* cell;
    const char* text;  // what the field shows after; nullptr: the advance box, ticked when "X"
  };
  // An unmatched value is treated differently by column: an unknown sex such as "m" falls back to
  // the blank entry, while the unknown category "Q9" leaves K chosen. An empty category cell does
  // clear the choice.
  const Case cases[] = {
      {0, " RSS ", "RSS"},      {3, "M", "M"},        {3, "m", " "},        {3, " F ", "F"},
      {3, "", " "},             {4, "", ""},          {4, "12/03/1970", "12/03/1970"},
      {7, "", ""},              {7, "T3", "T3"},      {7, "Q9", "K"},       {21, " 2013 ", "2013"},
      {25, "3", "3"},           {19, "USA ", "USA"},  {22, "X", nullptr},   {22, " X", nullptr},
      {22, "x", nullptr},
  };
  for (const Case& c : cases) {
    // Only the cell under test is filled; all the others of the row stay empty.
    CuPayeeRow row;
    row.cell(c.column) = QString::fromUtf8(c.cell);
    const PayeeFields after = payeeFieldsFromRow(row, lists, before);
    if (c.text) {
      EXPECT_EQ(after.text[size_t(c.column)], QString::fromUtf8(c.text)) << c.column << " " << c.cell;
    } else {
      // The mark is compared exactly: " X" and "x" both leave the box unticked.
      EXPECT_EQ(after.advance, QString::fromUtf8(c.cell) == u"X") << c.cell;
    }
  }

  // The causale: "L" never chooses "L1"; an empty cell the empty entry; no match keeps the choice.
  const struct {
    // The code is accepted with or without its blank, so "L " and "L" choose the same entry. "F"
    // has no entry in this list, so the earlier choice Z stays.
    const char* cell;
    QString entry;
  } causali[] = {{"L ", entryOf(lists, "L")}, {"L", entryOf(lists, "L")}, {"L1", entryOf(lists, "L1")},
                 {"", lists.entries[20][0]},   {"F", before.text[20]},      {"W", entryOf(lists, "W")}};
  for (const auto& c : causali) {
    CuPayeeRow row;
    row.cell(20) = QString::fromLatin1(c.cell);
    EXPECT_EQ(payeeFieldsFromRow(row, lists, before).text[20], c.entry) << c.cell;
  }
}

TEST(CuPayeeRowsTest, AmountsRoundTripThroughTheirCanonicalText) {
  const PayeeLists lists = cuPayeeLists(cu2016());
  const struct {
    const char* typed;
    const char* cell;
  } cases[] = {{"1.234.567,8", "1234567,80"}, {"0", ""}, {"", ""}, {"-0,5", "-0,50"}, {"7,1", "7,10"}};
  for (const auto& c : cases) {
    PayeeFields f = emptyFields(lists);
    Currency typed;
    // An empty text is not parsed; the amount keeps its default of zero and so shares the empty
    // cell with a typed "0".
    if (*c.typed) {
      ASSERT_TRUE(parseAmount(QString::fromLatin1(c.typed), typed)) << c.typed;
    }
    f.amount[27] = typed;
    const CuPayeeRow row = buildPayeeRow(f);
    // The cell has no thousands separators and always two decimals: "1.234.567,8" becomes
    // "1234567,80".
    EXPECT_EQ(row.cell(27), QString::fromLatin1(c.cell)) << c.typed;
    // Reading back must give the same amount, which includes an empty cell coming back as zero.
    EXPECT_EQ(payeeFieldsFromRow(row, lists, emptyFields(lists)).amount[27], f.amount[27]) << c.typed;
  }
}

// The texts are already in upper case and without outer blanks. buildPayeeRow normalises them, so
// other spellings would not come back equal.
TEST(CuPayeeRowsTest, TheFieldsRoundTripThroughARow) {
  const PayeeLists lists = cuPayeeLists(cu2015());
  PayeeFields f = emptyFields(lists);
  f.text[0] = QStringLiteral("RSSMRA80A01H501U");
  f.text[1] = QStringLiteral("ROSSI");
  f.text[3] = QStringLiteral("F");
  f.text[4] = QStringLiteral("29/02/1980");
  f.text[8] = QStringLiteral("3");
  // Each column gets its own text, V9 to V19, so two columns exchanged on the way would show in
  // the comparison.
  for (int c = 9; c <= 19; ++c) f.text[size_t(c)] = QStringLiteral("V%1").arg(c);
  f.text[20] = entryOf(lists, "M1");
  f.text[21] = QStringLiteral("2012");
  f.text[25] = QStringLiteral("1");
  // Column 25 lies within the amounts but holds text. The others get distinct values with cents:
  // column 23 is 230100 units, that is 23,01.
  for (int c = 23; c <= 42; ++c)
    if (c != 25) f.amount[size_t(c)] = Currency::fromUnits(c * 10000 + 100);
  f.advance = true;
  // The row is read over freshly emptied fields, so a value lost in the row cannot be covered up
  // by what was there before.
  EXPECT_EQ(payeeFieldsFromRow(buildPayeeRow(f), lists, emptyFields(lists)), f);
}

TEST(CuPayeeRowsTest, TheRowCommandsRefuseInTheirOrder) {
  const PayeeLists lists = cuPayeeLists(cu2015());
  PayeeFields f = emptyFields(lists);
  // With the empty causale entry all three required fields are missing at the start. Filling them
  // one at a time brings out the next refusal, which fixes their order.
  f.text[20] = lists.entries[20][0];
  // Captures the fields by reference, so each call checks them as they stand at that moment.
  auto message = [&] { return checkPayeeFields(f).message; };
  EXPECT_EQ(message(), QStringLiteral("Non è stata inserito il codice fiscale"));
  const Outcome refusal = checkPayeeFields(f);
  EXPECT_TRUE(refusal.refused());
  EXPECT_EQ(refusal.style, 48);
  EXPECT_TRUE(refusal.title.isEmpty());
  // The refusal names no control to move to.
  EXPECT_TRUE(refusal.focus.isEmpty());
  f.text[0] = QStringLiteral("   ");  // blanks pass here; the telematic file refuses them
  EXPECT_EQ(message(), QStringLiteral("Non è stato inserito il cognome"));
  f.text[1] = QStringLiteral("X");
  EXPECT_EQ(message(), QStringLiteral("Non è stata inserita la causale"));
  f.text[20] = lists.entries[20][2];
  EXPECT_TRUE(checkPayeeFields(f).done());
}

TEST(CuPayeeRowsTest, TheClearingTableByCommandAndKeepBox) {
  const PayeeLists lists = cuPayeeLists(cu2015());
  PayeeFields f = emptyFields(lists);
  // Every field is filled before the clearing, so an empty one afterwards was emptied by the
  // command.
  for (int c : {0, 1, 2, 5, 6, 9, 15, 16, 19}) f.text[size_t(c)] = QStringLiteral("T");
  f.text[3] = QStringLiteral("M");
  f.text[4] = QStringLiteral("01/02/1990");
  f.text[7] = QStringLiteral("A");
  f.text[8] = QStringLiteral("1");
  f.text[20] = entryOf(lists, "Q");
  f.text[21] = QStringLiteral("2014");
  f.text[25] = QStringLiteral("2");
  f.amount[23] = f.amount[42] = Currency::fromWhole(5);
  f.advance = true;

  const std::pair<CuRowCommand, bool> commands[] = {
      {CuRowCommand::Add, false}, {CuRowCommand::Add, true}, {CuRowCommand::Change, true}, {CuRowCommand::Delete, true}};
  for (auto [command, keep] : commands) {
    const PayeeFields after = clearedPayeeFields(f, lists, command, keep);
    // The keep box counts for Add and Change only; Delete clears the payee's identity even when it
    // is ticked.
    const bool identityKept = keep && command != CuRowCommand::Delete;
    // Joins command and keep box in one number, so a failing check tells which of the pairs it
    // belongs to.
    SCOPED_TRACE(int(command) * 10 + keep);
    // These fields are kept or cleared together. The date in column 4 is cleared to an empty text,
    // not to its mask.
    for (int c : {0, 1, 2, 4, 5, 6, 7, 8, 9, 15, 16, 19})
      EXPECT_EQ(after.text[size_t(c)], identityKept ? f.text[size_t(c)] : QString()) << c;
    // The sex and the causale survive every command, whatever the keep box says.
    EXPECT_EQ(after.text[3], "M");
    EXPECT_EQ(after.text[20], f.text[20]);
    // From here on the fields belong to a single payment, so they are emptied even when the
    // identity is kept.
    EXPECT_EQ(after.text[21], "");
    EXPECT_EQ(after.text[25], "");
    EXPECT_TRUE(after.amount[23].isZero());
    EXPECT_TRUE(after.amount[42].isZero());
    EXPECT_FALSE(after.advance);
  }
  // Adding with the identity kept goes on at Combo801, since the code need not be typed again.
  // Otherwise the focus returns to the fiscal code in Text701, and after a deletion no control is
  // named.
  EXPECT_EQ(payeeFocusAfter(CuRowCommand::Add, true), "Combo801");
  EXPECT_EQ(payeeFocusAfter(CuRowCommand::Change, false), "Text701");
  EXPECT_EQ(payeeFocusAfter(CuRowCommand::Delete, true), "");
}

TEST(CuEditionTest, TheEditionsDifferOnlyWhereTheirTablesSay) {
  for (const CuEdition* e : {&cu2015(), &cu2016()}) {
    // The data year is one less than the edition's: Cu2015 reports 2014, so its year list offers a
    // blank, 2014, 2013 and 2012.
    const QString year = e->id == CuEditionId::Cu2015 ? "2014" : "2015";
    const QString next = QString::number(year.toInt() + 1);
    EXPECT_EQ(e->yearItems, (QStringList{"", year, QString::number(year.toInt() - 1), QString::number(year.toInt() - 2)}));
    EXPECT_TRUE(e->wCausaleEntry.startsWith("W  corrispettivi erogati nel " + year + " per prestazioni"));
    EXPECT_TRUE(e->yearWarning.contains("per la CU" + next + " relativa ai dati dell'anno " + year + "."));
    // Column 9 asks for the residence on 1 January of the data year, column 12 for that of the
    // year after.
    EXPECT_EQ(cuPayeeColumns(*e)[9].title, "Dom. fiscale 1/01/" + year + " Comune");
    EXPECT_EQ(cuPayeeColumns(*e)[12].title, "Dom. fiscale 1/01/" + next + " Comune");
    const QStringList causali = cuCausaleListEntries(*e);
    ASSERT_EQ(causali.size(), 28);
    EXPECT_EQ(causali[0], "");
    EXPECT_EQ(causali[24], e->wCausaleEntry);
    EXPECT_TRUE(causali[24].contains(QStringLiteral("d’appalto")));
    // The file name takes the fiscal code trimmed and in upper case, though it is passed in lower
    // case with blanks around it.
    EXPECT_EQ(cuTelematicFilePath(*e, "/dati/", " rssmra80a01h501u "), "/dati/CU" + next + "/RSSMRA80A01H501U.cur");
    EXPECT_EQ(cuWorkFolder(*e, "/dati/"), "/dati/CU" + next + "/Dati/");

    const QStringList guide = cuGuideText(*e).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(guide.last().isEmpty());  // the last line ends too
    for (const QString& line : guide) EXPECT_LE(line.size(), 113) << line.toStdString();
  }
  const QStringList guide2015 = cuGuideText(cu2015()).split(QStringLiteral("\r\n"));
  const QStringList guide2016 = cuGuideText(cu2016()).split(QStringLiteral("\r\n"));
  EXPECT_EQ(guide2015[0], "NOTE IMPORTANTI PER IL CARICAMENTO DATI DALLE REGISTRAZIONI DELLE RITENUTE D'ACCONTO DEL 2014 GIA'");
  // The first 14 lines of the 2015 guide stand where 2016 has a single one, hence 14 - 1 = 13
  // lines more. After them the two texts must be identical.
  EXPECT_EQ(guide2015.size() - guide2016.size(), 13);
  EXPECT_EQ(guide2016[0], "Il programma genera il file per la trasmissione telematica e la stampa della Certificazione Unica 2016 ");
  EXPECT_EQ(guide2015.mid(14), guide2016.mid(1));
}

TEST(CuEditionTest, TheCodeTablesAsTheListsOfferThem) {
  const QStringList roles = cuOfficeCodeEntries();
  ASSERT_EQ(roles.size(), 16);
  // The position in the list equals the number the entry starts with, here 8 and below 15, so an
  // entry added or removed in between would shift the codes.
  EXPECT_EQ(roles[8], "08 Liquidatore (liquidazione volontaria");
  EXPECT_EQ(roles[15], "15 Commissario liquidatore di una pubblica amministrazione");
  const QStringList categories = cuCategoryEntries();
  ASSERT_EQ(categories.size(), 28);
  EXPECT_EQ(categories.first(), "");
  EXPECT_EQ(categories.last(), "Z2");
  EXPECT_EQ(cuSexEntries(), (QStringList{" ", "M", "F"}));
  EXPECT_EQ(cuCausaleListEntries(cu2015())[7].right(1), " ");  // causale H ends in a blank
}

} // namespace
} // namespace zenfo
