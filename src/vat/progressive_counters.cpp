/*
 * Reads the purchase and sales counters for display and converts a typed protocol to a whole
 * number. The three reads are independent: one that fails leaves its own field empty and the
 * others are still tried.
 */
#include "vat/progressive_counters.h"

#include "common/globals.h"
#include "common/numbers.h"
#include "vat/register_state.h"

namespace zenfo {

namespace {

constexpr int16_t ProtocolReadPosition = 1377;
constexpr int16_t PurchaseRegisterReadPosition = 1386;
constexpr int16_t SalesRegisterReadPosition = 1395;

} // namespace

QString registerMonthName(const QString& monthText) {
  // Text that is not a number converts to 0 and so takes entry 0 of MonthNames.
  const int month = monthText.toInt();
  return month >= 0 && month < int(MonthNames.size()) ? MonthNames[size_t(month)] : QString();
}

ProgressiveCounters readProgressiveCounters() {
  ProgressiveCounters counters;
  if (const auto protocol = readRegisterState(PurchaseProtocolCounter, ProtocolReadPosition))
    counters.lastProtocol = protocol->lastNumber;
  if (const auto purchases = readRegisterState(PurchaseRegisterCounter, PurchaseRegisterReadPosition))
    counters.purchaseMonthName = registerMonthName(purchases->month);
  if (const auto sales = readRegisterState(SalesRegisterCounter, SalesRegisterReadPosition))
    counters.salesMonthName = registerMonthName(sales->month);
  return counters;
}

std::optional<int32_t> typedProtocol(const QString& text) {
  const QString typed = text.trimmed();
  if (typed.isEmpty()) return 0;
  // Signs, letters and inner blanks are refused before parseAmount() sees the text.
  for (const QChar c : typed)
    if (!(c.isDigit() || c == u',' || c == u'.')) return std::nullopt;
  Currency value;
  if (!parseAmount(typed, value) || value.isNegative()) return std::nullopt;
  const int64_t whole = value.units() / Currency::UnitsPerEuro;
  const int64_t rest = value.units() % Currency::UnitsPerEuro;
  const int64_t half = Currency::UnitsPerEuro / 2;
  // Integer units make the test for a half exact.
  const int64_t rounded = rest > half || (rest == half && whole % 2 != 0) ? whole + 1 : whole;
  // Tested after rounding, which can itself pass the limit: 2147483647,5 rounds up to 2147483648
  // and is refused.
  if (rounded > INT32_MAX) return std::nullopt;
  return int32_t(rounded);
}

} // namespace zenfo
