/*
 * Sums a period's VAT from the three journals and combines it with the balance carried in.
 * readVatPosition collects the balances, the code table and the journals in that order, stopping
 * at the first that fails, and hands them to computeVatPosition, which reads no file itself.
 */
#include "vat/vat_position.h"

#include "vat/settlement_run.h"

#include <QHash>

namespace zenfo {

namespace {

constexpr int16_t PositionReadPosition = 447;

} // namespace

VatPosition computeVatPosition(const VatPeriod& period, const std::optional<VatBalanceSlots>& balances,
                               const VatCodeSnapshot& codes, const VatBooks& books) {
  VatPosition p;
  if (balances) p.previousBalance = balances->slot(previousBalanceSlot(period));
  QHash<QString, bool> deductible;  // by code as typed: looked up once per code
  for (const VatJournalLine& line : books.purchases) {
    if (!period.holds(line.month)) continue;
    auto known = deductible.constFind(line.VatCode);
    if (known == deductible.constEnd()) {
      const std::optional<int> row = codes.rowOf(line.VatCode);
      // A code the table lacks is stored as false, as is one with a percentage other than 0; an
      // exempt code with percentage 0 counts.
      known = deductible.insert(line.VatCode, row && codes.row(*row).nonDeductiblePercent == 0);
    }
    if (*known) p.purchaseVat += line.VatAmount;
  }
  for (const VatJournalLine& line : books.sales)
    if (period.holds(line.month) && line.SplitPaymentFlag.isEmpty()) p.salesVat += line.VatAmount;
  for (const VatJournalLine& line : books.receipts)
    if (period.holds(line.month)) p.receiptsVat += line.VatAmount;
  // With 100 carried in, purchases 50, sales 120 and receipts 40, the position is -10, a debit.
  p.position = p.previousBalance + p.purchaseVat - p.salesVat - p.receiptsVat;
  return p;
}

std::optional<VatPosition> readVatPosition(const VatPeriod& period) {
  const VatBalancesRead balances = readVatBalances(PositionReadPosition);
  if (balances.failed) return std::nullopt;
  VatCodeSnapshot::ReadPositions positions{};
  positions.fill(PositionReadPosition);
  const std::optional<VatCodeSnapshot> codes = VatCodeSnapshot::read(positions);
  if (!codes) return std::nullopt;
  const VatBooksRead read = readVatBooks({}, QStringLiteral("Situazione Iva"));
  if (read.readFailed) return std::nullopt;
  return computeVatPosition(period, balances.stored, *codes, read.books);
}

} // namespace zenfo
