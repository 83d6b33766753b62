// "Carica dati" without a window: records in, rows out, cell by cell.
#include "cu/cu_collect.h"

#include <gtest/gtest.h>

#include <limits>

namespace zenfo {
namespace {

// Texts are given in lower case or with stray blanks so that a row shows the upper-casing and
// trimming. The personal data is filled in for companies too: their rows must leave the personal
// columns empty, which proves that the flag decides and not the presence of data.
CuPayeeAccount supplier(const char* key, const char* name, const char* fiscalCode = "", bool naturalPerson = false) {
  CuPayeeAccount p;
  p.key = QString::fromLatin1(key);
  p.account.AccountName = QString::fromUtf8(name);
  p.account.FiscalCode = QString::fromUtf8(fiscalCode);
  p.account.NaturalPersonFlag = naturalPerson ? 1 : 0;
  p.account.Surname = QStringLiteral("verdi");
  p.account.FirstName = QStringLiteral(" luigi ");
  p.account.Sex = QStringLiteral("m");
  p.account.BirthDate = QStringLiteral("02/03/1970");
  p.account.BirthPlace = QStringLiteral("forlì");
  p.account.BirthProvince = QStringLiteral("fc");
  return p;
}

// The record holds no gross amount; the collection has to derive it as subject plus not subject.
CuKeyedRecord<WithholdingRecord> ra(const char* key, const char* supplier, double subject, double notSubject,
                                    double withheld) {
  WithholdingRecord r;
  r.SupplierKey = QString::fromLatin1(supplier);
  r.SubjectAmount = subject;
  r.NotSubjectAmount = notSubject;
  r.Withholding = withheld;
  return {QString::fromLatin1(key), r};
}

// Amounts in order: gross, not subject by convention, other not subject, taxable, withheld. They
// end up in columns 23, 24, 26, 27 and 28; column 25 between them takes the code.
CuKeyedRecord<WithholdingCuRecord> kra(const char* key, const char* supplier, const char* causale, const char* code,
                                       std::array<double, 5> amounts) {
  WithholdingCuRecord r;
  r.SupplierKey = QString::fromLatin1(supplier);
  r.CausaleCode = QString::fromLatin1(causale);
  r.OtherNotSubjectCode = QString::fromLatin1(code);
  r.GrossPaid = amounts[0];
  r.NotSubjectConventional = amounts[1];
  r.OtherNotSubject = amounts[2];
  r.Taxable = amounts[3];
  r.Withholding = amounts[4];
  return {QString::fromLatin1(key), r};
}

// The cells a test names, "column=value" each; every other cell must be empty.
void expectRow(const CuPayeeRow& row, std::initializer_list<std::pair<int, const char*>> cells) {
  // Columns not named stay as default strings, which compare equal to empty cells, so a value
  // written to an unexpected column fails too.
  std::array<QString, CuPayeeRow::kColumns> expected;
  for (const auto& [column, value] : cells) expected[size_t(column)] = QString::fromUtf8(value);
  for (int c = 0; c < CuPayeeRow::kColumns; ++c) EXPECT_EQ(row.cell(c), expected[size_t(c)]) << "column " << c;
}

TEST(CuCollectTest, RaGivesARowPerPayeeWithWithholding) {
  const std::vector<CuPayeeAccount> payees = {
      supplier("00050", "Beta snc ", " 01234567890 "),       // totals from doubles that need care
      supplier("00051", "Gamma srl"),                         // no record
      supplier("00052", "Delta", "", false),                  // withholding adds up to zero
      supplier("00053", "Agente Rossi", "vrdlgu70c02d704x", true),  // natural person, negative total
  };
  const std::vector<CuKeyedRecord<WithholdingRecord>> records = {
      ra("00000001", "00050", 0.1, 0.2, 0.02),   ra("00000002", "00052", 100, 0, 20),
      ra("00000003", "00050", 0.2, 0.0, 0.04),   ra("00000004", "00099", 500, 0, 100),  // no such payee
      ra("00000005", "00052", 0, 50, -20),       ra("00000006", "00053", 0, 0, -7.005),
      ra("00000007", "00050", 1000.005, 0, 0),
  };
  const CuCollection got = collectRaPayees(payees, records, QStringLiteral("A  prestazioni"));
  ASSERT_FALSE(got.invalidRecord);
  // Only 00050 and 00053 are left: 00051 has no record, 00052 adds up to 20 - 20 = 0, and the
  // record of 00099 matches no payee and is passed over.
  ASSERT_EQ(got.rows.size(), 2u);
  // The causale cell is the first two characters of the chosen entry with the blank kept, so "A
  // prestazioni" gives "A " and "L1 redditi" gives "L1".
  expectRow(got.rows[0], {{0, "01234567890"}, {1, "BETA SNC"}, {20, "A "}, {23, "1000,51"}, {24, "0,20"},
                          {27, "1000,31"}, {28, "0,06"}});
  // A natural person's name comes from the surname and first name, not from the account name. A
  // negative total still gives a row, and -7.005 rounds away from zero to -7,01. The gross is
  // written even as 0,00, while the other zero amounts stay empty.
  expectRow(got.rows[1], {{0, "VRDLGU70C02D704X"}, {1, "VERDI"}, {2, "LUIGI"}, {3, "M"}, {4, "02/03/1970"},
                          {5, "FORLÌ"}, {6, "FC"}, {20, "A "}, {23, "0,00"}, {28, "-7,01"}});
  EXPECT_EQ(got.rows[0].alignment[22], CuCellAlignment::Centre);

  // The causale list on its empty entry gives empty causali; an empty list, no rows.
  EXPECT_EQ(collectRaPayees(payees, records, QString()).rows[0].cell(20), "");
  EXPECT_TRUE(collectRaPayees({}, records, QStringLiteral("L1 redditi")).rows.empty());
  EXPECT_EQ(collectRaPayees(payees, records, QStringLiteral("L1 redditi")).rows[1].cell(20), "L1");
}

TEST(CuCollectTest, TheIdentityOfACollectedRow) {
  CuPayeeAccount company = supplier("00060", "Omega srl", "", false);
  // The foreign data is one text of fixed-width parts: 16 characters for the tax number, 30 for
  // the town, 30 for the street, then the country. Hence the padding, without which the later
  // parts would shift.
  company.account.ForeignPayeeData = QStringLiteral("tax-id 12345678 ") + QString("bern").leftJustified(30) +
                                     QString("bahnhofstrasse 5").leftJustified(30) + QStringLiteral("ch ");
  const CuPayeeRow row = collectedPayeeRow(company.account);
  // With no fiscal code, column 0 holds a single blank and not an empty text.
  expectRow(row, {{0, " "}, {1, "OMEGA SRL"}, {16, "TAX-ID 12345678"}, {17, "BERN"}, {18, "BAHNHOFSTRASSE 5"},
                  {19, "CH"}});

  CuPayeeAccount person = supplier("00061", "Rossi", "rssmra80a01h501u", true);
  person.account.BirthDate = QStringLiteral("__/__/____");  // the blank mask is no date
  person.account.Sex.clear();
  const CuPayeeRow personRow = collectedPayeeRow(person.account);
  // The account name "Rossi" gives way to the surname, as the flag marks a natural person.
  EXPECT_EQ(personRow.cell(1), "VERDI");
  EXPECT_EQ(personRow.cell(3), "");
  EXPECT_EQ(personRow.cell(4), "");
}

// Records are grouped by payee, causale and code, with codes trimmed but their case kept. Records
// 1 and 4 share A/1: 100 + 0.2 gives 100,20 gross and 18 + 0.04 gives 18,04 withheld, while "a"/1
// stays a row of its own.
TEST(CuCollectTest, KraGivesARowPerPayeeAndPairOfCodes) {
  const std::vector<CuPayeeAccount> payees = {supplier("00070", "Uno"), supplier("00071", "Due")};
  const std::vector<CuKeyedRecord<WithholdingCuRecord>> records = {
      kra("00000001", "00070", "A", "1", {100, 0, 10, 90, 18}),
      kra("00000002", "00070", "A", "", {200, 0, 0, 200, 40}),
      kra("00000003", "00070", "", " ", {0.1, 0, 0, 0.1, 0.02}),      // the empty pair, trimmed code
      kra("00000004", "00070", "A", " 1", {0.2, 0.3, 0, 0.2, 0.04}),  // summed with the first
      kra("00000005", "00070", "a", "1", {5, 0, 0, 5, 1}),            // codes are case-sensitive
      kra("00000006", "00071", "M", "2", {0, 7, 8, 0, 0}),            // gross and withholding zero
      kra("00000007", "00071", "L1", "3", {0, 0, 0, 0, 3}),           // gross zero, withholding not
  };
  const CuCollection got = collectKraPayees(payees, records);
  ASSERT_FALSE(got.invalidRecord);
  // Four rows for 00070 and one for 00071. Its pair M/2 has neither gross nor withholding and
  // gives no row, although the 7 and 8 not subject are there; L1/3 gets one for its withholding of
  // 3 alone.
  ASSERT_EQ(got.rows.size(), 5u);
  // The empty pair comes first although its record is the third, so the rows do not simply follow
  // the records.
  expectRow(got.rows[0], {{0, " "}, {1, "UNO"}, {23, "0,10"}, {27, "0,10"}, {28, "0,02"}});
  expectRow(got.rows[1], {{0, " "}, {1, "UNO"}, {20, "A"}, {23, "100,20"}, {24, "0,30"}, {25, "1"}, {26, "10,00"},
                          {27, "90,20"}, {28, "18,04"}});
  expectRow(got.rows[2], {{0, " "}, {1, "UNO"}, {20, "A"}, {23, "200,00"}, {27, "200,00"}, {28, "40,00"}});
  expectRow(got.rows[3], {{0, " "}, {1, "UNO"}, {20, "a"}, {23, "5,00"}, {25, "1"}, {27, "5,00"}, {28, "1,00"}});
  // Unlike the rows collected from the other record type, a zero gross is left empty here.
  expectRow(got.rows[4], {{0, " "}, {1, "DUE"}, {20, "L1"}, {25, "3"}, {28, "3,00"}});
}

TEST(CuCollectTest, AnAmountNoMoneyHoldsStopsTheCollection) {
  const std::vector<CuPayeeAccount> payees = {supplier("00080", "Uno")};
  // Not a number, infinite, and finite but far too large: each must be caught before it is turned
  // into a money amount.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    const CuCollection ra1 = collectRaPayees(payees, {ra("00000001", "00080", 1, 0, 1), ra("00000002", "00080", bad, 0, 1)},
                                             QStringLiteral("A "));
    // The result names the record at fault and carries no rows, even though the first record was
    // good, so a partial collection can't be taken for a whole one.
    EXPECT_EQ(ra1.invalidRecord, QStringLiteral("00000002"));
    EXPECT_TRUE(ra1.rows.empty());
    const CuCollection kra1 = collectKraPayees(payees, {kra("00000003", "00080", "A", "", {1, 0, 0, 1, bad})});
    EXPECT_EQ(kra1.invalidRecord, QStringLiteral("00000003"));
    EXPECT_TRUE(kra1.rows.empty());
  }
}

} // namespace
} // namespace zenfo
