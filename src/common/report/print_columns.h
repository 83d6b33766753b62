// Fixed columns of the printed lists: amounts, rates and texts laid into a width of their own.
// A value wider than its column is written whole and widens the line; nothing is ever cut, since
// a cut amount reads as another amount, and an amount that fills its column keeps a blank from
// its neighbour, so two figures never read as one.
#pragma once

#include "common/currency.h"

#include <QString>
#include <QStringView>

namespace zenfo {

// Whether an amount of exactly 0 is written or left blank. The test is on the amount itself, so
// a value that rounds to "0,00" but is not 0 is written.
enum class ZeroAmount { Blank, Written };

QString amountText(Currency value, QStringView pattern, ZeroAmount zero = ZeroAmount::Blank);
// The amount right-aligned in `width`; one that fills the width or passes it is written whole
// after a blank, so it never runs into the column before it.
QString amountColumn(Currency value, QStringView pattern, int width, ZeroAmount zero = ZeroAmount::Blank);

// Blanks before the text up to the width; blanks after it.
QString rightColumn(const QString& text, int width);
QString leftColumn(const QString& text, int width);

} // namespace zenfo
