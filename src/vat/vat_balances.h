// The company-year's VAT balances "si" as the settlement, the VAT position and the two balance
// editors use them: read into a copy of their own, never through the shared record images, and
// changed one slot at a time under the record's lock, so a slot that another workstation stores
// meanwhile survives.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "vat/vat_period.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zenfo {

inline constexpr int16_t VatBalancesArchive = 11;  // "saldi iva"
// The slot of the credit brought from the previous year.
inline constexpr int PriorYearCreditSlot = 13;

// Slots 1 to 13 of the record: 1 to 12 the balance carried out of a month (or, settling by
// quarter, slots 1 to 4 a quarter's), 13 the previous year's credit. Positive is a credit.
struct VatBalanceSlots {
  std::array<Currency, 13> values{};

  Currency& slot(int n) { return values.at(n - 1); }
  Currency slot(int n) const { return values.at(n - 1); }
  bool operator==(const VatBalanceSlots&) const = default;
};

// The slot a period takes its previous balance from: the month or quarter before it, slot 13
// for January, the first quarter and the whole year.
int previousBalanceSlot(const VatPeriod& period);
// The slot a period's own balance is stored in: its month or its quarter; none for the year.
[[nodiscard]] std::optional<int> periodBalanceSlot(const VatPeriod& period);

// Record "1" as read: its slots (`stored`), none when the file lacks the record; `failed` when
// the file could not be opened or the record read, and what needed the balances gives nothing
// rather than a previous balance of 0.
struct VatBalancesRead {
  std::optional<VatBalanceSlots> stored;
  bool failed = false;
};
// Reads record "1", the read reported (operation 5, archive 11) at `position`, a missing record
// too; the open reports its own failure.
VatBalancesRead readVatBalances(int16_t position);

// Puts `value` in slot `slot` and nothing else: the file opened, record "1" locked (waiting as
// every record lock does), read again at `readPosition`, the slot replaced, the record rewritten
// at `writePosition`, flushed, unlocked and the file closed. A failed open, read or write is
// reported and changes nothing; an operator who gives up waiting for the lock changes nothing.
Outcome changeVatBalanceSlot(int slot, Currency value, int16_t readPosition, int16_t writePosition);

} // namespace zenfo
