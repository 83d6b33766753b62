// The VAT position of a month or a quarter as the "Situazione Iva" window shows it: the balance
// carried in, the period's purchase, sales and receipts VAT, and the credit or debit they leave.
// It keeps rules of its own, apart from the settlement's: the purchase VAT of every code that is
// not non-deductible, the sales VAT of every line without the split-payment flag, the VAT of
// every receipts line.
#pragma once

#include "common/currency.h"
#include "vat/settlement.h"

#include <optional>

namespace zenfo {

struct VatPosition {
  Currency previousBalance;
  Currency purchaseVat;
  Currency salesVat;
  Currency receiptsVat;
  Currency position;  // positive or 0 a credit, negative a debit

  bool operator==(const VatPosition&) const = default;
};

// A purchase line whose code the table does not hold is left out. A balances file without its
// record gives a previous balance of 0.
VatPosition computeVatPosition(const VatPeriod& period, const std::optional<VatBalanceSlots>& balances,
                               const VatCodeSnapshot& codes, const VatBooks& books);

// The same over the working year's files: the balances read at 447, the code table once, the
// three journals whole. None when any of them could not be opened or read whole (reported).
[[nodiscard]] std::optional<VatPosition> readVatPosition(const VatPeriod& period);

} // namespace zenfo
