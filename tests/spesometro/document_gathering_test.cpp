// "Carica dati" of the four lists: the engine over books of the two journals, one table of rows
// per profile, then the party and mark rules over lines made in place, the sums' forms, and the
// journal that cannot be read.
#include "journal_data_fixture.h"

#include "isam/isam.h"
#include "spesometro/document_gathering.h"
#include "spesometro/journal_gathering.h"
#include "support/data_seeding.h"

#include <map>

namespace zenfo::test {
namespace {

// A row as its texts: the name, then each cell, joined by "|".
QString rowText(const WorkingRow& row) {
  // A bar stands before each cell, so empty cells still show: a sales invoice row of ten cells has
  // ten bars, and "27||||" ends in four empty ones.
  QStringList texts{row.text};
  for (const WorkingCell& cell : row.cells) texts << cell.text;
  return texts.join(u'|');
}

// Comparing two such lists checks the count, the order and the content of the rows together.
QStringList gatheredRowTexts(const std::vector<WorkingRow>& rows) {
  QStringList texts;
  for (const WorkingRow& row : rows) texts << rowText(row);
  return texts;
}

// Compared whole with the engine's warning, so the spelling here has to follow the program's
// message letter by letter.
const QString kNotShown =
    QStringLiteral("Risulta una fatture marcata con iva non esposta, ma l'importo dell'iva non è zero.");
const QString kReverseSelfInvoice =
    QStringLiteral("Risulta una fatture marcata sia come reverse charge, sia come autofattura. Non è ammesso.");

// "ab" in Combo1A(5), "E15" in ComboX1, "RC" in ComboY2.
VatCodeChoices bookCodes() {
  // The codes to exclude are counted from 0, so Combo1A(5) is place 4. The small letters of "ab"
  // matter: in the rules below a line with "AB" is left out by it, so case makes no difference.
  VatCodeChoices codes;
  codes.codes[4] = QStringLiteral("ab");
  codes.codes[VatCodeChoices::NotShownFirst] = QStringLiteral("E15");
  codes.codes[VatCodeChoices::ReverseChargeFirst + 1] = QStringLiteral("RC");
  return codes;
}

class GatheringTest : public JournalDataTest {
 protected:
  // The book has to be loaded first, since the engine reads the journal from the data files. The
  // status is checked with EXPECT because ASSERT returns without a value and cannot stand in a
  // method that has a result.
  GatheredRows gathered(GatheringProfile profile) {
    const JournalGathering run = gatherFromJournal(profile, bookCodes());
    EXPECT_EQ(run.status, JournalGathering::Done);
    return run.gathered;
  }
};

TEST_F(GatheringTest, IssuedInvoicesFromTheSalesJournal) {
  loadTestBook(QStringLiteral("issued.book"));
  const GatheredRows fe = gathered(GatheringProfile::IssuedInvoices);
  // Documents 16 and 17 have the mark given by "E15"; Filiale Nord, with the company's own VAT
  // number, has the self-invoice mark too. Document 23 stands here as -6 and 1 and among the
  // credit notes as -5 and -1: its sums have opposite signs, so both lists keep it, each with its
  // own rounding.
  EXPECT_EQ(gatheredRowTexts(fe.rows), (QStringList{
                                   "Bianchi && Figli Srl|01234567891||09/01/2016|12|161|27||||",
                                   "Rossi Mario||RSSMRA70A01H501U|12/01/2016|13|300|66||||",
                                   "Verdi Spa|09876543210||15/01/2016|15|100|22||||",
                                   "Filiale Nord|01234567890||16/01/2016|16|500|0|X|X||",
                                   "Verdi Spa|09876543210||17/01/2016|17|100|5|X|||",
                                   "Verdi Spa|09876543210||22/01/2016|22|10|0||||",
                                   "Verdi Spa|09876543210||23/01/2016|23|-6|1||||",
                                   "Verdi Spa|09876543210||24/01/2016|24|1|0||||",
                                   "Verdi Spa|09876543210||26/01/2016|20001|1234|271||||",
                               }));
  // A failed EXPECT lets the test go on, and indexing an empty vector is undefined behaviour, so
  // the test has to stop here.
  ASSERT_FALSE(fe.rows.empty());
  EXPECT_EQ(fe.rows[0].partyKey, "00060");
  EXPECT_EQ(fe.rows[2].partyKey, "00073") << "the last line's party";
  // Document 17 is enough to cause it: marked as VAT not shown, yet with a VAT of 5. Document 16
  // has the same mark with a VAT of 0, which agrees with it.
  EXPECT_EQ(fe.warnings, QStringList{kNotShown});
  // A document whose party is not in the chart gives no row; its number is reported instead,
  // without leading zeros.
  EXPECT_EQ(fe.missingParties, QStringList{"21"});
  // A party the chart lacks is a result of the run, not a failed read, so no archive failure may
  // be recorded for it.
  EXPECT_TRUE(failures.empty());
}

TEST_F(GatheringTest, IssuedCreditNotesFromTheSalesJournal) {
  loadTestBook(QStringLiteral("issued.book"));
  const GatheredRows ne = gathered(GatheringProfile::IssuedCreditNotes);
  // Document 20 is kept although both sums print as 0: the sign is judged on the sums before they
  // are rounded. These rows have no mark columns, just one empty cell at the end.
  EXPECT_EQ(gatheredRowTexts(ne.rows), (QStringList{
                                   "Rossi Mario||RSSMRA70A01H501U|19/01/2016|19|-100|-22|",
                                   "Rossi Mario||RSSMRA70A01H501U|20/01/2016|20|0|0|",
                                   "Verdi Spa|09876543210||23/01/2016|23|-5|-1|",
                               }));
  // The same book gives the invoices a warning and a missing party; neither may leak into the
  // credit notes.
  EXPECT_TRUE(ne.warnings.isEmpty());
  EXPECT_TRUE(ne.missingParties.isEmpty());
}

TEST_F(GatheringTest, ReceivedInvoicesFromThePurchaseJournal) {
  loadTestBook(QStringLiteral("received.book"));
  const GatheredRows fr = gathered(GatheringProfile::ReceivedInvoices);
  // Purchase rows have no fiscal code. After the three marks come two numbers: the journal's,
  // written by value, and a second one kept as text, so "0005" keeps its zeros.
  EXPECT_EQ(gatheredRowTexts(fr.rows), (QStringList{
                                   "Verdi && C. Spa|09876543210|08/01/2016|161|27||||1|F/0012|",
                                   "Sede Secondaria|01234567890|10/01/2016|1000|220||X|X|3|0005|",
                                   "Neri Srl|05555555555|11/01/2016|100|10|X|||4|A12|",
                                   "Neri Srl|05555555555|13/01/2016|100|22||||5|10|",
                               }));
  // Checked with ASSERT because the next line reads the fourth row.
  ASSERT_EQ(fr.rows.size(), 4u);
  EXPECT_EQ(fr.rows[3].partyKey, "00064");
  // The warnings have an order of their own: the row with both marks stands before Neri's, whose
  // VAT of 10 goes with the not-shown mark, yet its warning comes second. A warning does not keep
  // a row out.
  EXPECT_EQ(fr.warnings, (QStringList{kNotShown, kReverseSelfInvoice}));
}

TEST_F(GatheringTest, ReceivedCreditNotesFromThePurchaseJournal) {
  loadTestBook(QStringLiteral("received.book"));
  const GatheredRows nr = gathered(GatheringProfile::ReceivedCreditNotes);
  EXPECT_EQ(gatheredRowTexts(nr.rows), QStringList{"Neri Srl|05555555555|14/01/2016|-200|-44|6|NC 3|"});
  EXPECT_TRUE(nr.warnings.isEmpty());
}

TEST_F(GatheringTest, CellsTakeTheirColumnsAlignment) {
  loadTestBook(QStringLiteral("received.book"));
  loadTestBook(QStringLiteral("issued.book"));
  using A = CellAlignment;
  // Amounts stand at the right and marks in the centre. The two amounts are cells 4 and 5 for
  // sales but 2 and 3 for purchases, which have one cell less before them.
  const std::vector<std::pair<GatheringProfile, std::vector<A>>> cases = {
      {GatheringProfile::IssuedInvoices, {A::Left, A::Left, A::Left, A::Left, A::Right, A::Right, A::Centre, A::Centre, A::Left, A::Left}},
      {GatheringProfile::IssuedCreditNotes, {A::Left, A::Left, A::Left, A::Left, A::Right, A::Right, A::Left}},
      {GatheringProfile::ReceivedInvoices, {A::Left, A::Left, A::Right, A::Right, A::Centre, A::Centre, A::Centre, A::Left, A::Left, A::Left}},
      {GatheringProfile::ReceivedCreditNotes, {A::Left, A::Left, A::Right, A::Right, A::Left, A::Left, A::Left}},
  };
  for (const auto& [profile, alignments] : cases) {
    const GatheredRows rows = gathered(profile);
    ASSERT_FALSE(rows.rows.empty());
    std::vector<A> found;
    for (const WorkingCell& cell : rows.rows[0].cells) found.push_back(cell.alignment);
    // Comparing whole vectors also checks how many cells the row has.
    EXPECT_EQ(found, alignments) << int(profile);
  }
}

TEST_F(GatheringTest, AJournalThatCannotBeOpenedGathersNothing) {
  // The purchase journal's file is removed, so opening it has to fail; the sales journal is "iv".
  ASSERT_EQ(datafiles::kill(dataFileName("ia")), 0);
  EXPECT_EQ(gatherFromJournal(GatheringProfile::ReceivedInvoices, bookCodes()).status, JournalGathering::Failed);
  // One failure, reported once; the fields below can be read only if it is there.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].operation, 2);
  EXPECT_EQ(failures[0].archive, 6);
  EXPECT_EQ(failures[0].position, 23);
}

// Lines made in place, for the rules a book would only repeat.
struct Line {
  const char* number;
  const char* party;
  double taxable;
  double vat;
  // "22" is in none of the boxes of bookCodes(), so a line that names no code is neither excluded
  // nor marked.
  const char* code = "22";
  // Inside 2016, the year gatherLines() passes; a line dated outside it gives no row.
  const char* date = "10/02/2016";
};

// Calls the engine's rules directly, with no book and no data file: the chart is a map and the
// company's VAT number an argument.
GatheredRows gatherLines(GatheringProfile profile, std::initializer_list<Line> lines,
                         const std::map<QString, GatheringParty>& chart, const QString& companyVat = "01234567890") {
  std::vector<GatheringLine> made;
  for (const Line& l : lines)
    made.push_back({l.number, QStringLiteral("F1"), l.party, Currency::fromDouble(l.taxable),
                    Currency::fromDouble(l.vat), l.code, l.date});
  const PartyLookup lookup = [&](const QString& key) -> std::optional<GatheringParty> {
    const auto found = chart.find(key);
    // An empty optional is how the engine learns that the chart lacks the party.
    if (found == chart.end()) return std::nullopt;
    return found->second;
  };
  return gatherDocuments(profile, made, lookup, bookCodes(), companyVat, QStringLiteral("2016"));
}

TEST(GatheringRules, WhichPartiesGiveARow) {
  // Sales accept a VAT number or a fiscal code; purchases need the VAT number, having no column
  // for the other. Blanks count as nothing.
  struct Case {
    const char* what;
    GatheringParty party;
    bool sales, purchases;
  };
  const Case cases[] = {
      {"VAT number only", {"A", "01234567891", ""}, true, true},
      {"fiscal code only", {"A", "", "RSSMRA70A01H501U"}, true, false},
      {"both", {"A", "01234567891", "RSSMRA70A01H501U"}, true, true},
      {"neither", {"A", "", ""}, false, false},
      {"blanks only", {"A", "   ", "  "}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<QString, GatheringParty> chart{{"00060", c.party}};
    EXPECT_EQ(gatherLines(GatheringProfile::IssuedInvoices, {{"00001", "00060", 10, 2.2}}, chart).rows.size(),
              c.sales ? 1u : 0u);
    EXPECT_EQ(gatherLines(GatheringProfile::ReceivedInvoices, {{"00001", "00060", 10, 2.2}}, chart).rows.size(),
              c.purchases ? 1u : 0u);
  }
}

TEST(GatheringRules, TheSelfInvoiceMarkNeedsTheCompanysVatNumberExactly) {
  // Neither blanks nor a lost leading zero are forgiven: the numbers are compared as text, not
  // trimmed and not by value.
  const std::pair<QString, QString> cases[] = {
      {"01234567890", "X"}, {" 01234567890", ""}, {"1234567890", ""},
  };
  for (const auto& [partyVat, mark] : cases) {
    const std::map<QString, GatheringParty> chart{{"00060", {"A", partyVat, ""}}};
    EXPECT_EQ(gatherLines(GatheringProfile::IssuedInvoices, {{"00001", "00060", 10, 2.2}}, chart).rows.at(0).cells[7].text,
              mark)
        << partyVat.toStdString();
  }
  // A company without a VAT number marks no party without one.
  const std::map<QString, GatheringParty> privateParty{{"00060", {"A", "", "RSSMRA70A01H501U"}}};
  EXPECT_EQ(gatherLines(GatheringProfile::IssuedInvoices, {{"00001", "00060", 10, 2.2}}, privateParty, "").rows.at(0).cells[7].text,
            "");
}

// An invoice is kept when either sum is above zero, a credit note when either is below, so mixed
// signs give a row in both lists and two zeros in neither.
TEST(GatheringRules, KeptBySignAndRoundedDown) {
  const std::map<QString, GatheringParty> chart{{"00060", {"A", "01234567891", ""}}};
  struct Case {
    double taxable, vat;
    const char* invoice;  // "Imponibile|Imposta" of FE, empty when not kept
    const char* note;     // the same of NE
  };
  // Invoices round down, so -2.2 becomes -3. Credit notes drop the decimals and then take the
  // minus sign whatever the sign was: 10 and -2.2 become -10 and -2, and -0.99 becomes 0, not -0.
  const Case cases[] = {
      {1234.75, 271.65, "1234|271", ""},   {-1234.75, -271.65, "", "-1234|-271"},
      {0.99, 0, "0|0", ""},               {-0.99, -0.01, "", "0|0"},
      {0, 0, "", ""},                     {-10, 2.2, "-10|2", "-10|-2"},
      {10, -2.2, "10|-3", "-10|-2"},      {1000000.5, 0, "1000000|0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.taxable << " " << c.vat);
    // Taxable amount and VAT are cells 4 and 5 in both sales profiles, so one lambda serves both;
    // no row gives an empty text.
    const auto amounts = [&](GatheringProfile profile) {
      const GatheredRows g = gatherLines(profile, {{"00001", "00060", c.taxable, c.vat}}, chart);
      return g.rows.empty() ? QString() : g.rows[0].cells[4].text + u'|' + g.rows[0].cells[5].text;
    };
    EXPECT_EQ(amounts(GatheringProfile::IssuedInvoices), c.invoice);
    EXPECT_EQ(amounts(GatheringProfile::IssuedCreditNotes), c.note);
  }
}

TEST(GatheringRules, GroupsCloseOnTheNumbersValueAndPassOverLinesWithoutOne) {
  const std::map<QString, GatheringParty> chart{{"00060", {"A", "01234567891", ""}}, {"00061", {"B", "01234567892", ""}}};
  // "00007" and "0007" are one document, as both have the value 7, and the lines between them
  // without a usable number do not split it. The line "00000" closes no group, so its 5 goes into
  // document 7: 5 + 10 + 10 = 25, under the party of the last line. Document 8 falls out by its
  // date and 9 by its excluded code.
  const GatheredRows g = gatherLines(GatheringProfile::IssuedInvoices,
                                     {{"00000", "00061", 5, 0},
                                      {"00007", "00060", 10, 1},
                                      {"", "00061", 99, 9},
                                      {"0007", "00060", 10, 1},
                                      {"A/8", "00061", 99, 9},
                                      {"00008", "00061", 20, 2, "22", "31/12/2015"},
                                      {"00009", "00061", 30, 3, "AB"},
                                      {"00010", "00061", 40, 4, "E15"}},
                                     chart);
  EXPECT_EQ(gatheredRowTexts(g.rows), (QStringList{"A|01234567891||10/02/2016|7|25|2||||",
                                           "B|01234567892||10/02/2016|10|40|4|X|||"}));
}

} // namespace
} // namespace zenfo::test
