#include "journals/journal_mechanics.h"

#include "common/numbers.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

Currency amount(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

VatCodeRecord code(const char* name, double rate, int16_t nonDeductible = 0, const char* description = "") {
  VatCodeRecord r;
  r.VatCode = name;
  r.VatRate = rate;
  r.NonDeductiblePercent = nonDeductible;
  r.VatDescription = description;
  return r;
}

TEST(LineVat, FromTheCodeTheTaxableAmountAndTheSide) {
  const VatCodeRecord ordinary = code("22", 22);
  const VatCodeRecord exempt = code("E10", 0, 0, "Esente art.10");
  const VatCodeRecord nonDeductible = code("22I", 22, 100, "Iva 22% indetraibile");
  const struct {
    const char* what;
    QString typed;
    std::optional<VatCodeRecord> found;
    const char* taxable;
    JournalSide side;
    LineVat::Kind kind;
    std::optional<QString> shown;
    QString notice;
  } cases[] = {
      {"half a cent up", "22", ordinary, "10.25", JournalSide::Sales, LineVat::Computed, "2,26", {}},
      {"half a cent up below zero too", "22", ordinary, "-10.25", JournalSide::Sales, LineVat::Computed, "-2,25", {}},
      {"a VAT that rounds to 0 shows empty", "22", ordinary, "0.02", JournalSide::Sales, LineVat::Computed, "", {}},
      {"no taxable amount", "22", ordinary, "0", JournalSide::Sales, LineVat::Computed, "", {}},
      {"thousands", "22", ordinary, "12345.67", JournalSide::Purchases, LineVat::Computed, "2.716,05", {}},
      {"a blank code gives 0", "  ", std::nullopt, "100", JournalSide::Sales, LineVat::Blank, "0,00", {}},
      {"a code not in the table", "99", std::nullopt, "100", JournalSide::Sales, LineVat::Unknown, std::nullopt, {}},
      {"zero rate: its description, VAT emptied", "E10", exempt, "100", JournalSide::Sales, LineVat::ZeroRate, "",
       "Esente art.10"},
      {"zero rate on purchases", "E10", exempt, "100", JournalSide::Purchases, LineVat::ZeroRate, "", "Esente art.10"},
      {"non-deductible refused in sales", "22I", nonDeductible, "100", JournalSide::Sales, LineVat::Refused,
       std::nullopt, {}},
      {"non-deductible told and computed in purchases", "22I", nonDeductible, "100", JournalSide::Purchases,
       LineVat::Computed, "22,00", "Iva indetraibile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LineVat vat = lineVatFor(c.typed, c.found, amount(c.taxable), c.side);
    EXPECT_EQ(vat.kind, c.kind);
    EXPECT_EQ(vat.vatText(), c.shown);
    EXPECT_EQ(vat.notice, c.notice);
    EXPECT_EQ(vat.recomputesTotals(), c.kind == LineVat::Blank || c.kind == LineVat::Computed);
  }
}

TEST(Balance, TheDifferenceRoundedHalfUpToTheCentInItalian) {
  const struct {
    const char* document;
    const char* lines;
    std::optional<QString> difference;
  } cases[] = {
      {"122", "122", std::nullopt},      {"122.5", "122", "0,50"},   {"122", "122.5", "0,50"},
      {"100.005", "100", "0,01"},        {"100.0049", "100", std::nullopt}, {"0", "-1234.5", "1234,50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.document) + " - " + c.lines);
    EXPECT_EQ(balanceDifference(amount(c.document), amount(c.lines)), c.difference);
  }
}

TEST(Totals, AddTheLinesAsTheirFieldsShowThem) {
  JournalEntry entry;
  entry.lines[0] = {"", "1.000,00", "22", "220,00"};
  entry.lines[1] = {"", "-10,25", "22", "-2,25"};
  entry.lines[8] = {"", "5", "", "abc"};
  entry.lines[9] = {"", "1000", "", ""};  // past the window's nine lines
  const JournalTotals totals = RecalcTotals(entry, 9);
  EXPECT_EQ(totals.taxable, amount("994.75"));
  EXPECT_EQ(totals.vat, amount("217.75"));
  EXPECT_EQ(totals.document, amount("1212.5"));
}

TEST(AmountOfText, ABlankFieldIsZeroAndATextThatIsNoAmountIsNothing) {
  const struct {
    const char* text;
    std::optional<const char*> value; // nothing: no amount
  } cases[] = {
      {"", "0"},          {"   ", "0"},           {"1.234,56", "1234.56"}, {"-10,25", "-10.25"},
      {"€ 5", "5"},       {"1.234.56", {}},      {"1,23.56", {}},         {"abc", {}},
      {"-", {}},          {"(100)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Currency> read = amountOfText(QString::fromUtf8(c.text));
    if (!c.value) {
      EXPECT_FALSE(read.has_value());
      continue;
    }
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, amount(*c.value));
  }
}

TEST(UnreadableAmountChecks, RefuseInTheFieldThatHoldsNoAmountBeforeAnyAmountIsRead) {
  const struct {
    const char* what;
    const char* total;
    std::vector<std::pair<int, JournalLine>> lines;
    QString focus; // empty: every amount reads
  } cases[] = {
      {"blank fields and amounts pass", "", {{0, {"Fitti", "1.000,00", "22", ""}}}, ""},
      {"the total", "1.234.56", {{0, {"Fitti", "1000", "22", "220"}}}, "Text6"},
      {"a line's taxable", "1220", {{2, {"Fitti", "1,23.56", "22", "220"}}}, "imponibile(2)"},
      {"a line's VAT", "1220", {{3, {"Fitti", "1000", "22", "22O"}}}, "importoiva(3)"},
      {"the earlier field wins", "x", {{1, {"", "y", "", ""}}}, "Text6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JournalEntry entry;
    entry.totalText = QString::fromLatin1(c.total);
    for (const auto& [line, typed] : c.lines) entry.lines[line] = typed;
    const std::optional<Outcome> refusal = firstRefusal(unreadableAmountChecks(9, true), entry);
    if (c.focus.isEmpty()) {
      EXPECT_FALSE(refusal.has_value());
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, "L'importo inserito non è valido");
    EXPECT_EQ(refusal->focus, c.focus);
  }
}

TEST(DocumentNumbers, TypedToStoredAndBack) {
  const struct {
    QString typed;
    bool sectional;
    QString stored;
    TypedDocumentNumber reopened;
    double image;
  } cases[] = {
      {"17", false, "00017", {"17", false}, 17},
      {"17", true, "20017", {"17", true}, 20017},
      {"1", false, "00001", {"1", false}, 1},
      {"9999", true, "29999", {"9999", true}, 29999},
      {"12345", false, "12345", {"12345", false}, 12345},
      {"", false, "00000", {"0", false}, 0},
      {"", true, "20000", {"0", true}, 20000},
      // An ordinary number of the sectional range shares the sectional form and reopens so.
      {"20017", false, "20017", {"17", true}, 20017},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + (c.sectional ? " sectional" : ""));
    EXPECT_EQ(DocumentNumberKey(c.typed, c.sectional), c.stored);
    EXPECT_EQ(typedDocumentNumber(c.stored), c.reopened);
    EXPECT_EQ(imageDocumentNumber(c.stored), c.image);
    if (c.typed.toInt() != 0 && c.typed.size() + c.sectional <= 5 && !(c.typed.size() == 5 && c.typed.startsWith(u'2'))) {
      EXPECT_EQ(DocumentNumberKey(c.reopened.number, c.reopened.sectional), c.stored);
    }
  }
}

TEST(LineChecks, EachLineInTurnTheFirstFailingTestWins) {
  const struct {
    const char* what;
    bool accounts;
    std::vector<std::pair<int, JournalLine>> lines;
    QString message; // empty: every line passes
    QString focus;
    int onlyCheck = -1; // else the one check of the family, counted in its line, tried alone
  } cases[] = {
      {"a complete line passes", true, {{0, {"Fitti attivi", "100", "22", "22"}}}, "", ""},
      {"a complete negative line passes", true, {{0, {"Fitti attivi", "-100", "22", "-22"}}}, "", ""},
      {"account without taxable", true, {{0, {"Fitti attivi", "", "22", ""}}},
       "E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE", "imponibile(0)"},
      {"taxable without account", true, {{3, {"", "100", "22", "22"}}},
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ", "controp(3)"},
      {"negative taxable without account", true, {{3, {"", "-100", "22", "-22"}}},
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CONTO ", "controp(3)"},
      {"taxable without code", true, {{8, {"Fitti attivi", "100", "", "22"}}},
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "codiva(8)"},
      // With accounts a VAT amount without its code always trips an earlier check first (the one
      // above, or the account's), so the fifth check speaks only when tried by itself.
      {"VAT without code, its own check", true, {{8, {"Fitti attivi", "100", "", "22"}}},
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA", "codiva(8)", 4},
      {"its own check passes a line with its code", true, {{8, {"Fitti attivi", "100", "22", "22"}}}, "", "", 4},
      {"negative taxable without code", true, {{1, {"Fitti attivi", "-5", "", ""}}},
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "codiva(1)"},
      {"VAT without account", true, {{2, {"", "", "", "22"}}}, "E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO",
       "controp(2)"},
      {"negative VAT without account", true, {{2, {"", "", "22", "-1"}}},
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CONTO", "controp(2)"},
      {"the earlier line wins", true, {{4, {"", "", "", "22"}}, {1, {"Fitti attivi", "", "", ""}}},
       "E' STATO INSERITO IL CONTO MA NON L'IMPONIBILE", "imponibile(1)"},
      {"without accounts: code without taxable", false, {{4, {"", "", "22", ""}}},
       "NON E' STATO INSERITO L'IMPONIBILE", ""},
      {"without accounts: taxable without code", false, {{4, {"", "100", "", ""}}},
       "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA", "codiva(4)"},
      {"without accounts: VAT without code", false, {{4, {"", "", "", "-3"}}},
       "E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA", "codiva(4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JournalEntry entry;
    for (const auto& [line, typed] : c.lines) entry.lines[line] = typed;
    EntryChecks checks = lineChecks(9, c.accounts);
    if (c.onlyCheck >= 0) checks = {checks[c.lines.front().first * (checks.size() / 9) + c.onlyCheck]};
    const std::optional<Outcome> refusal = firstRefusal(checks, entry);
    if (c.message.isEmpty()) {
      EXPECT_FALSE(refusal.has_value());
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, c.message);
    EXPECT_EQ(refusal->title, "Errore");
    EXPECT_EQ(refusal->style, 48);
    EXPECT_TRUE(refusal->beep);
    EXPECT_EQ(refusal->focus, c.focus);
  }
}

} // namespace
} // namespace zenfo
