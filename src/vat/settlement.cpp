/*
 * Works out the VAT settlement of a month, quarter or year and sets it out as text lines.
 * composeSettlement builds a Composer for one call, which sums the journal lines by VAT code row,
 * prints a block each for purchases, sales and receipts, and keeps the VAT of each block in the
 * figures. The summary must come last, because it rounds those figures and sets purchases and the
 * previous balance against sales and receipts. The caller gets the lines, the figures, the codes
 * without a row and the balance to store; nothing is written to a file here.
 */
#include "vat/settlement.h"

#include "common/globals.h"
#include "masterdata/vat_code_table.h"
#include "vat/register_columns.h"

#include <QHash>

namespace zenfo {

namespace {

constexpr QStringView Amounts = SummaryAmountPattern;
constexpr int AmountWidth = 14;
constexpr int SummaryWidth = 15;
// The pro-rata label has 13 characters against the 19 of the other summary labels, so 13 + 21 and
// 19 + 15 both end at column 34.
constexpr int ProRataWidth = 21;

const QString RateHeader = QStringLiteral("Aliquota             Imponibile       Imposta");
const QString ExemptHeader = QStringLiteral("Articolo           Imponibile  ");
const QString TwoBlanks = QStringLiteral("  ");
const QString OneBlank = QStringLiteral(" ");

// The row of a journal code. Most lines repeat a handful of codes, so each code as typed is
// upper-cased and looked up once per run.
class RowMatcher {
 public:
  // Only rows in use are indexed, by their upper-case code. When two rows hold the same code the
  // first one in the table wins, because a later one is not inserted over it.
  explicit RowMatcher(const VatCodeSnapshot& codes) : codes_(codes) {
    for (int row = 0; row < VatCodeRowCount; ++row) {
      const VatRow& r = codes.row(row);
      if (r.inUse() && !byUpper_.contains(r.code.toUpper())) byUpper_.insert(r.code.toUpper(), row);
    }
  }

  std::optional<int> rowOf(const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    auto known = memo_.constFind(code);
    // A code without a row is remembered as -1, so a miss is looked up only once as well. The memo
    // is keyed by the code as typed: "a1" and "A1" get an entry each, both leading to the same
    // row.
    if (known == memo_.constEnd()) known = memo_.insert(code, byUpper_.value(code.toUpper(), -1));
    return *known < 0 ? std::nullopt : std::optional<int>(*known);
  }
  const VatRow& row(int index) const { return codes_.row(index); }

 private:
  const VatCodeSnapshot& codes_;
  QHash<QString, int> byUpper_;
  QHash<QString, int> memo_;
};

void addUnique(QStringList& list, const QString& code) {
  if (!list.contains(code)) list.append(code);
}

// Taxable and VAT of the period's lines, by row; the codes no row holds are noted.
VatRowTotals sumByRow(const std::vector<VatJournalLine>& lines, const VatPeriod& period, RowMatcher& rows,
                      QStringList& unmatched) {
  VatRowTotals totals{};
  for (const VatJournalLine& line : lines) {
    // Lines of other periods are dropped before the lookup, so an unknown code in them is not
    // listed as unmatched.
    if (line.VatCode.isEmpty() || !period.holds(line.month)) continue;
    const std::optional<int> row = rows.rowOf(line.VatCode);
    if (!row) {
      addUnique(unmatched, line.VatCode);
      continue;
    }
    totals[size_t(*row)].taxable += line.TaxableAmount;
    totals[size_t(*row)].vat += line.VatAmount;
  }
  return totals;
}

// The VAT of one rate's share of the receipts: its purchases (taxable plus VAT) over all the
// purchases that receive a share, times the receipts, less the VAT the share holds at the rate,
// rounded half up to the cent. Worked out as one fraction of whole ten-thousandths, so no
// rounding of a share or a net amount on the way moves the cent.
Currency ventilatedVat(Currency purchases, Currency receipts, Currency base, Currency rate) {
  using Wide = __int128;
  // The share is purchases x receipts / base, and the VAT inside it is share x rate / (100 +
  // rate). Purchases of 610 in a base of 1220 with receipts of 244 at 22 give a share of 122 and a
  // VAT of 22.00. Three amounts in ten-thousandths multiplied together soon pass 64 bits, hence
  // the wide type. The base must not be 0; ventilationTable calls this only when it is above 0.
  const Wide numerator = Wide(purchases.units()) * receipts.units() * rate.units();
  const Wide denominator = Wide(base.units()) * (Wide(100) * Currency::UnitsPerEuro + rate.units());
  // floor(value / 100 + 1/2) cents of 100 units each, the division towards minus infinity.
  const Wide top = numerator + 50 * denominator;
  const Wide bottom = 100 * denominator;
  Wide cents = top / bottom;
  // C++ division cuts towards zero, which is one too high for an inexact negative quotient. A
  // value of -2.7 cents is -2.2 once the half is added; the division answers -2 and this step
  // makes it -3.
  if ((top % bottom != 0) && ((top < 0) != (bottom < 0))) --cents;
  return Currency::fromUnits(int64_t(cents * 100));
}

class Composer {
 public:
  Composer(const SettlementSettings& settings, const VatCodeSnapshot& codes)
      : s_(settings), rows_(codes), rule_(sectionRule(settings.codeDescriptions)),
        annual_(settings.period.kind == VatPeriodKind::Annual) {}

  // The blocks print while they compute, so the order of these calls is the order of the printed
  // sheet.
  SettlementResult run(const std::optional<VatBalanceSlots>& balances, const VatBooks& books) {
    heading();
    SettlementFigures& f = result_.figures;
    result_.purchaseRows = sumByRow(books.purchases, s_.period, rows_, result_.unmatchedCodes);
    f.PeriodPurchaseVat = purchaseBlock(result_.purchaseRows);
    f.PeriodSalesVat = salesBlock(books.sales);
    // With ventilation the receipts come as one amount from the settings, and the purchases decide
    // how it is spread; the receipts book is then not read and receiptsRows is not filled.
    f.PeriodReceiptsVat = s_.ventilation ? ventilationTable(books.purchases) : receiptsTable(books.receipts);
    // Printed after the three blocks because they add to one shared list. Codes missing during
    // ventilation go to a list of their own and are not part of this line.
    if (!result_.unmatchedCodes.isEmpty())
      print(QStringLiteral("Codici iva non presenti in tabella: ") + result_.unmatchedCodes.join(QStringLiteral(", ")));
    // Without balances the previous balance counts as zero.
    f.PreviousBalance = balances ? balances->slot(previousBalanceSlot(s_.period)) : Currency();
    summary();
    return std::move(result_);
  }

 private:
  void print(const QString& line) { result_.lines.append(line); }

  QString title() const {
    const VatPeriod& p = s_.period;
    switch (p.kind) {
      case VatPeriodKind::Monthly:
        return QString(28, u' ') + QStringLiteral("LIQUIDAZIONE IVA  Mese: ") + MonthNames.at(size_t(p.month)) +
               QStringLiteral("  Anno: ") + s_.workYear;
      case VatPeriodKind::Quarterly:
        return QString(28, u' ') + QStringLiteral("LIQUIDAZIONE IVA  %1° Trimestre").arg(p.quarter) +
               QStringLiteral("  Anno: ") + s_.workYear;
      case VatPeriodKind::Annual:
        break;
    }
    return QString(35, u' ') + QStringLiteral("LIQUIDAZIONE IVA Anno: ") + s_.workYear;
  }

  void heading() {
    print(headingRule());
    print(title());
    if (s_.companyHeading) {
      print(s_.company.name);
      print(s_.company.address);
      print(s_.company.city);
      print(QStringLiteral("P.IVA ") + s_.company.vatNumber);
    } else {
      // Four blank lines stand in for the four company lines, so what follows starts at the same
      // height either way.
      for (int i = 0; i < 4; ++i) print(QString());
    }
    print(headingRule());
    print(OneBlank);
  }

  QString codeRow(const VatRow& row, const VatRowTotal& total) const {
    QString line = leftColumn(rateText(row.rate), 4) + QString(13, u' ') + amountColumn(total.taxable, Amounts, AmountWidth) +
                   amountColumn(total.vat, Amounts, AmountWidth);
    if (s_.codeDescriptions) line += TwoBlanks + row.description;
    return line;
  }

  static QString totalLine(const VatRowTotal& total) {
    return QString(17, u' ') + amountColumn(total.taxable, Amounts, AmountWidth) + amountColumn(total.vat, Amounts, AmountWidth);
  }

  // A section of code rows of the classes given; its totals.
  VatRowTotal codeSection(const QString& title, const VatRowTotals& totals, std::initializer_list<VatClass> classes,
                          const VatRowTotal& deducted = {}, bool splitPayment = false) {
    print(title);
    print(RateHeader);
    VatRowTotal section;
    for (int r = 0; r < VatCodeRowCount; ++r) {
      const VatRow& row = rows_.row(r);
      const VatRowTotal& total = totals[size_t(r)];
      if (total.isZero() || std::find(classes.begin(), classes.end(), row.vatClass()) == classes.end()) continue;
      print(codeRow(row, total));
      section.taxable += total.taxable;
      section.vat += total.vat;
    }
    if (splitPayment) {
      print(rule_);
      // The rows above are printed in full and the split payment comes off the section total only.
      // Rows of 1000 and 220 VAT with a split of 300 and 66 leave 700 and 154, and this net VAT is
      // what the caller gets back.
      section.taxable -= deducted.taxable;
      section.vat -= deducted.vat;
      print(QStringLiteral("Split payment    ") + amountColumn(deducted.taxable, Amounts, AmountWidth, ZeroAmount::Written) +
            amountColumn(deducted.vat, Amounts, AmountWidth, ZeroAmount::Written));
    }
    print(rule_);
    print(totalLine(section));
    print(rule_);
    return section;
  }

  // Exempt rows are chosen, printed and summed by their taxable amount alone. The section returns
  // nothing, so no figure of the summary depends on it.
  void exemptSection(const VatRowTotals& totals) {
    if (annual_) print(TwoBlanks);
    print(QStringLiteral("ESENTE - NON SOGGETTO"));
    print(ExemptHeader);
    Currency section;
    for (int r = 0; r < VatCodeRowCount; ++r) {
      const VatRow& row = rows_.row(r);
      const Currency taxable = totals[size_t(r)].taxable;
      if (taxable.isZero() || row.vatClass() != VatClass::Exempt) continue;
      print(leftColumn(row.description, 15) + amountColumn(taxable, Amounts, AmountWidth));
      section += taxable;
    }
    print(rule_);
    print(QString(15, u' ') + amountColumn(section, Amounts, AmountWidth));
    print(rule_);
  }

  Currency purchaseBlock(const VatRowTotals& totals) {
    print(QStringLiteral("                   IVA ACQUISTI"));
    print(rule_);
    // Only the VAT of the ordinary section is returned and reaches the settlement; the total of
    // the non-deductible section below is printed and then dropped.
    const Currency purchaseVat = codeSection(QStringLiteral("IVA NORMALE"), totals, {VatClass::Ordinary}).vat;
    if (annual_) print(TwoBlanks);
    codeSection(QStringLiteral("IVA INDETRAIBILE"), totals, {VatClass::NonDeductible});
    exemptSection(totals);
    print(OneBlank);
    print(OneBlank);
    return purchaseVat;
  }

  // Sales of a non-deductible code are sales like any other: their VAT is due.
  Currency salesBlock(const std::vector<VatJournalLine>& lines) {
    // The sums are stored in the result first and totals refers to them there, so the caller
    // receives the same rows that are printed.
    const VatRowTotals& totals = result_.salesRows = sumByRow(lines, s_.period, rows_, result_.unmatchedCodes);
    // Split payment comes out of the rows it was summed in: a line whose code no row holds, or
    // an exempt one, is in no total to take it from.
    VatRowTotal split;
    for (const VatJournalLine& line : lines) {
      if (line.SplitPaymentFlag != QStringLiteral("1") || line.VatCode.isEmpty() || !s_.period.holds(line.month)) continue;
      const std::optional<int> row = rows_.rowOf(line.VatCode);
      if (!row || rows_.row(*row).vatClass() == VatClass::Exempt) continue;
      split.taxable += line.TaxableAmount;
      split.vat += line.VatAmount;
    }
    print(QStringLiteral("                   IVA VENDITE "));
    print(rule_);
    // The split is shown and taken off only when its VAT is not zero; otherwise a split taxable
    // amount stays in the section total.
    const Currency salesVat = codeSection(QStringLiteral("IVA NORMALE"), totals, {VatClass::Ordinary, VatClass::NonDeductible},
                                          split, !split.vat.isZero())
                                  .vat;
    exemptSection(totals);
    print(OneBlank);
    print(OneBlank);
    return salesVat;
  }

  Currency receiptsTable(const std::vector<VatJournalLine>& lines) {
    const VatRowTotals& totals = result_.receiptsRows = sumByRow(lines, s_.period, rows_, result_.unmatchedCodes);
    print(QStringLiteral("                  CORRISPETTIVI"));
    print(rule_);
    print(RateHeader);
    VatRowTotal section;
    for (int r = 0; r < VatCodeRowCount; ++r) {
      const VatRow& row = rows_.row(r);
      const VatRowTotal& total = totals[size_t(r)];
      // Rows of whatever class are listed here, unlike in codeSection, so exempt receipts also
      // count in the taxable total.
      if (total.isZero()) continue;
      const QString label = row.rate == 0 ? leftColumn(row.description, 17) : leftColumn(rateText(row.rate), 4) + QString(13, u' ');
      print(label + amountColumn(total.taxable, Amounts, AmountWidth) + amountColumn(total.vat, Amounts, AmountWidth));
      section.taxable += total.taxable;
      section.vat += total.vat;
    }
    print(rule_);
    print(totalLine(section));
    print(rule_);
    print(TwoBlanks);
    return section.vat;
  }

  // A box names a code as the table does: letter case aside, so a box keeps out the lines of its
  // code whether they were typed before the journals stored the table's spelling or after.
  bool excludedFromVentilation(const QString& code) const {
    for (const QString& excluded : s_.excludedCodes)
      if (!excluded.isEmpty() && sameVatCode(excluded, code)) return true;
    return false;
  }

  Currency ventilationTable(const std::vector<VatJournalLine>& purchases) {
    VatRowTotals totals{};
    for (const VatJournalLine& line : purchases) {
      // This is a different period test from the one in sumByRow, and some codes are left out
      // below, so the weights are summed afresh and not taken from purchaseRows.
      if (line.VatCode.isEmpty() || !s_.period.holdsUpToEnd(line.month)) continue;
      const std::optional<int> row = rows_.rowOf(line.VatCode);
      if (!row) {
        addUnique(result_.unknownVentilationCodes, line.VatCode);
        continue;
      }
      const VatRow& r = rows_.row(*row);
      // A code with any non-deductible part, without a rate above 0, or named in an exclusion box
      // gives no weight and so receives no share of the receipts.
      if (r.nonDeductiblePercent != 0 || !(r.rate > 0) || excludedFromVentilation(line.VatCode)) continue;
      totals[size_t(*row)].taxable += line.TaxableAmount;
      totals[size_t(*row)].vat += line.VatAmount;
    }
    // Only the rates whose purchases are above 0 share the receipts, and only they make the
    // base, so the shares add up to the receipts.
    Currency base;
    for (const VatRowTotal& total : totals)
      if (total.taxable > Currency()) base += total.taxable + total.vat;

    print(QStringLiteral("           VENTILAZIONE IVA CORRISPETTIVI"));
    print(rule_);
    print(QStringLiteral("Aliquota                Imposta"));
    Currency ventilated;
    // Without purchases to weigh there is nothing to divide by, so the loop is skipped and the
    // ventilated VAT is 0 whatever the receipts are.
    if (base > Currency()) {
      for (int r = 0; r < VatCodeRowCount; ++r) {
        const VatRowTotal& total = totals[size_t(r)];
        if (!(total.taxable > Currency())) continue;
        const VatRow& row = rows_.row(r);
        const Currency vat = ventilatedVat(total.taxable + total.vat, s_.receiptsAmount, base, Currency::fromDouble(row.rate));
        // Added before the test below, so the total also holds a share whose VAT is not above 0
        // and has no printed line. Each VAT is already rounded to the cent, so the total is a sum
        // of rounded amounts.
        ventilated += vat;
        if (vat > Currency()) print(leftColumn(rateText(row.rate), 4) + QString(13, u' ') + amountColumn(vat, Amounts, AmountWidth));
      }
    }
    print(rule_);
    print(QString(17, u' ') + amountColumn(ventilated, Amounts, AmountWidth, annual_ ? ZeroAmount::Written : ZeroAmount::Blank));
    print(OneBlank);
    print(OneBlank);
    return ventilated;
  }

  static QString summaryLine(const QString& label, Currency amount, int width = SummaryWidth) {
    return label + amountColumn(amount, Amounts, width, ZeroAmount::Written);
  }

  void summary() {
    SettlementFigures& f = result_.figures;
    // Rounding the figures in place before anything is derived from them makes the printed lines,
    // the balance and the figures handed back agree. The previous balance is left as stored.
    if (s_.roundToEuro) {
      f.PeriodPurchaseVat = roundToEuroHalfUp(f.PeriodPurchaseVat);
      f.PeriodSalesVat = roundToEuroHalfUp(f.PeriodSalesVat);
      f.PeriodReceiptsVat = roundToEuroHalfUp(f.PeriodReceiptsVat);
    }
    f.DeductiblePurchaseVat = f.PeriodPurchaseVat;
    if (s_.proRata) {
      // The full purchase VAT keeps its own line, while only the deductible part enters the
      // balance. 1235 at 33 percent is 407.55, which becomes 408 when whole euros are asked for.
      f.DeductiblePurchaseVat = roundToCentHalfUp(percentOf(f.PeriodPurchaseVat, Currency::fromWhole(s_.proRataPercent)));
      if (s_.roundToEuro) f.DeductiblePurchaseVat = roundToEuroHalfUp(f.DeductiblePurchaseVat);
    }

    // A negative balance is a debit: the label tells the side and the amount is printed without
    // its sign.
    const bool previousDebit = f.PreviousBalance.isNegative();
    print(summaryLine(previousDebit ? QStringLiteral("Debito precedente :") : QStringLiteral("Credito precedente:"),
                      previousDebit ? -f.PreviousBalance : f.PreviousBalance));
    print(summaryLine(QStringLiteral("Iva acquisti:      "), f.PeriodPurchaseVat));
    if (s_.proRata)
      print(summaryLine(QStringLiteral("Pro-rata ") + rightColumn(QString::number(s_.proRataPercent), 3) + QStringLiteral("%"),
                        f.DeductiblePurchaseVat, ProRataWidth));
    print(summaryLine(QStringLiteral("Iva vendite:       "), f.PeriodSalesVat));
    print(summaryLine(QStringLiteral("Iva corrispettivi: "), f.PeriodReceiptsVat));
    print(rule_);

    // What the company may claim counts as plus, what it owes as minus. A previous credit of 100
    // and deductible VAT of 800 against 1200 on sales and 50 on receipts give -350, a debit of
    // 350.
    f.SettlementBalance = f.PreviousBalance + f.DeductiblePurchaseVat - f.PeriodSalesVat - f.PeriodReceiptsVat;
    const bool debit = f.SettlementBalance.isNegative();
    const Currency amount = debit ? -f.SettlementBalance : f.SettlementBalance;
    print(summaryLine(debit ? QStringLiteral("Iva a debito:      ") : QStringLiteral("Iva a credito:     "), amount));

    // Interest needs a debit strictly above the minimum, in a monthly or quarterly settlement. A
    // debit of 350 at 1 percent adds 3.50 and makes a total of 353.50; SettlementBalance itself
    // stays without the interest.
    if (!annual_ && s_.interest && s_.interestRate > Currency() && debit && amount > s_.minimumVatDebit) {
      f.interestApplies = true;
      f.InterestAmount = percentOf(amount, s_.interestRate);
      f.TotalDebit = amount + f.InterestAmount;
      print(summaryLine(QStringLiteral("Interessi:         "), f.InterestAmount));
      print(rule_);
      print(summaryLine(QStringLiteral("Totale a debito:   "), f.TotalDebit));
    }
    print(rule_);
    print(OneBlank);
    if (!annual_) {
      print(s_.note1);
      print(s_.note2);
    }

    if (const std::optional<int> slot = periodBalanceSlot(s_.period)) {
      // A debit at or above the minimum is paid, so the next period starts from nothing.
      const bool paid = debit && !(amount < s_.minimumVatDebit);
      // With a minimum of 30, a debit of 30 stores 0, while a debit of 29.99 is stored as -29.99
      // and so stays owed. A credit is stored as it is. When the period has no slot, store is left
      // unset.
      result_.store = StoredBalance{*slot, paid ? Currency() : f.SettlementBalance};
    }
  }

  // Held by reference, as are the codes inside rows_, so both must outlive the composer;
  // composeSettlement creates and uses it within one expression.
  const SettlementSettings& s_;
  RowMatcher rows_;
  const QString rule_;
  const bool annual_;
  SettlementResult result_;
};

} // namespace

// composeSettlement does not ask this itself, so a caller that wants to stop a ventilation without
// a receipts amount above 0 has to ask first.
bool lacksVentilationAmount(const SettlementSettings& settings) {
  return settings.ventilation && !(settings.receiptsAmount > Currency());
}

QString headingRule() { return QString(95, QChar(0x00AF)); }

// A code row takes 17 + 14 + 14 = 45 columns, which fits under 50; two blanks and a description
// after it need the longer rule.
QString sectionRule(bool codeDescriptions) { return QString(codeDescriptions ? 65 : 50, QChar(0x00AF)); }

SettlementResult composeSettlement(const SettlementSettings& settings, const VatCodeSnapshot& codes,
                                   const std::optional<VatBalanceSlots>& balances, const VatBooks& books) {
  return Composer(settings, codes).run(balances, books);
}

} // namespace zenfo
