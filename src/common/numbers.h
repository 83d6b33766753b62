// Numbers as the operator sees them: Italian separators ("." between thousands, "," before the
// decimals) whatever the system locale, and the Format patterns the windows and reports use.
#pragma once

#include "common/currency.h"

#include <QString>
#include <QStringView>
#include <concepts>
#include <cstdint>

namespace zenfo {

// The pattern of amounts on screen and in totals.
inline constexpr QStringView AmountPattern = u"###,###,##0.00";

// Format(value, pattern) with a numeric pattern made of:
//   "0"  a digit always written (leading or trailing zeros),
//   "#"  a digit written only when significant,
//   ","  among the integer placeholders: group the thousands,
//   "."  the decimal point (written as ",").
// More integer digits than placeholders are all written. The value is rounded half away from
// zero to the decimal placeholders; a double is taken at its 15 significant digits first, so a
// stored 2.675 formats as 2.68. "###" gives nothing for 0; "00000000" gives plain digits.
QString formatNumber(double value, QStringView pattern);
QString formatNumber(Currency value, QStringView pattern);
QString formatInteger(int64_t value, QStringView pattern);
template <std::integral T>
QString formatNumber(T value, QStringView pattern) {
  return formatInteger(static_cast<int64_t>(value), pattern);
}

// Format(text, pattern): a text that reads as a number (parseAmount) is formatted, any other
// text comes back unchanged ("12" with "00000" gives "00012", "12/A" stays "12/A").
QString formatText(const QString& text, QStringView pattern);

// "###,###,##0.00": 1234.56 -> "1.234,56", -1234.56 -> "-1.234,56", 0 -> "0,00".
QString formatAmount(Currency value);
QString formatAmount(double value);

// Reads an amount as typed or pasted: "1234,56", "1.234,56", "1234.56", "-12,5", ",5", with
// blanks around. With a comma, the comma is the decimal sign and dots may only group thousands;
// with no comma, dots that group thousands correctly ("1.234", "12.345.678") are grouping and a
// single other dot is the decimal point. As figures are copied from invoices, mails and
// exports: a euro sign before or after ("€ 1.234,56", "1.234,56 €"), thousands grouped by
// blanks or no-break spaces ("1 234,56"), and the English form whose commas group thousands
// before one point ("1,234.56"). Letters, two commas, misplaced dots or blanks, an empty text
// and values beyond the currency range are refused, leaving `out` untouched. More than four
// decimals round half to even.
[[nodiscard]] bool parseAmount(const QString& text, Currency& out);

// A number as the program writes it inside keys, record fields and messages: a leading blank
// for zero and positive values, a minus sign otherwise, "." before any decimals and no
// trailing zeros (22 -> " 22", -5 -> "-5", 4.5 -> " 4.5"); 15 significant digits at most.
QString numberText(double value);

} // namespace zenfo
