// Amounts as the operator types and reads them: Italian format "1.234,56", two decimals.
// The value is a whole number of cents, so no amount passes through a double.
#pragma once

#include <QString>
#include <QtGlobal>

namespace zenfo {

// Reads "1234,56", "1.234,56", "1234.56", "-12", "" (which is 0). A dot is the decimal mark
// only when the text has no comma and one dot followed by at most two digits; otherwise dots
// group thousands. More than two decimals round half away from zero. Returns false, leaving
// *cents alone, for anything else.
bool ParseAmountText(const QString& text, qint64* cents);

// "###,###,##0.00" in the Italian way: 123456 -> "1.234,56", -5 -> "-0,05".
QString FormatAmountCents(qint64 cents);

// The digits before the decimal mark in a typed amount, read as ParseAmountText reads them.
int AmountIntegerDigits(const QString& text);

} // namespace zenfo
