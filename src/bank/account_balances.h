// The lines of the balance overview: each bank account's balance in name order, their total,
// then the cash account and the total of banks and cash. Balances shown are Balance plus
// ExtraBalance.
#pragma once

#include "common/currency.h"

#include <QString>
#include <QStringList>

namespace zenfo {

// "                                     Saldo": "Saldo" ending at column 42.
QString balanceHeading();
// The name, blanks up to 31 characters, the amount ("###,##0.00") right-aligned in 12; a wider
// amount widens the line rather than losing digits.
QString balanceLine(const QString& name, Currency amount);
QString balanceRuleLine();
QString balanceTotalLine(Currency total);

// Every line of the overview from "cc". When there is no cash account its line, rule, total and
// empty line are left out; when "cc" could not be read whole (reported) there is no line at all.
QStringList accountBalanceLines();

} // namespace zenfo
