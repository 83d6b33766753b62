// The fixed columns of the VAT registers and the settlement: amounts, rates and texts laid into
// a width of their own. A value wider than its column is written whole and widens the line;
// nothing is ever cut, since a cut amount reads as another amount.
#pragma once

#include "common/currency.h"
#include "common/report/print_columns.h"

#include <QString>
#include <QStringView>

namespace zenfo {

// The register columns' amounts (no grouping) and the summaries' (grouped); the separators are
// the Italian ones whatever the system's locale.
inline constexpr QStringView LineAmountPattern = u"######0.00";
inline constexpr QStringView OtherAmountPattern = u"#####0.00";
inline constexpr QStringView SummaryAmountPattern = u"###,###,##0.00";

// A rate as the registers print it: plain digits, "." before decimals, no leading blank
// (22, 4, 5.5, 0.5); blank for 0.
QString rateText(double rate);

// The number a text starts with, read as the program reads typed numbers in stored texts:
// leading blanks, an optional sign, digits and one "." with decimals; 0 when none.
// (" 22" -> 22, "00012" -> 12, "5.5" -> 5.5, "12/A" -> 12, "" -> 0)
double leadingNumber(QStringView text);

} // namespace zenfo
