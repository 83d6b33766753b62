// The total that the three VAT journals of the working year post to one account: the taxable
// amounts and the amounts outside VAT of its lines, never their VAT. The chart-of-accounts print
// shows it beside each account.
#pragma once

#include "common/currency.h"
#include "platform/enrolment.h"

#include <QString>

#include <optional>

namespace zenfo {

// The total of the last SumAccountVatAmounts.
inline Currency AccountAmountTotal;
ZENFO_ENROLLED(AccountAmountTotal);

// The total of the lines of "ia", "iv" and "ic" whose AccountKey is `account` (a five-digit
// account key); credit-note lines are negative and reduce it. A journal that is closed is opened
// and closed again here, one that is open is left open; only the account's lines are walked,
// through the AccountKey index. None when a journal could not be read (reported): no total of
// part of a journal.
[[nodiscard]] std::optional<Currency> accountVatTotal(const QString& account);

// accountVatTotal(ExchangeCode) into AccountAmountTotal, zero when it could not be read; false then.
[[nodiscard]] bool SumAccountVatAmounts();

} // namespace zenfo
