// Values written over the character boxes of the agency's paper models: each character of a
// code followed by its gap to the next box, a date cut into day, month and year, and the number
// a text of a telematic file stands for. The boxes are not evenly spaced in whole characters of
// the fixed-pitch print font, so each gap is a given number of blanks.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <span>

namespace zenfo {

// The row of sixteen boxes of a fiscal code or VAT number on the models' pages.
inline constexpr std::array<int, 15> CodeBoxGaps = {2, 2, 1, 1, 2, 1, 2, 2, 2, 1, 1, 2, 2, 1, 2};
// The sixteen boxes of the taxpayer's fiscal code in the heading of a cover page.
inline constexpr std::array<int, 15> HeadingCodeBoxGaps = {2, 2, 1, 2, 2, 1, 2, 2, 1, 2, 1, 1, 2, 2, 1};

// Characters 1 to gaps.size() + 1 of `text`, each but the last followed by its gap. The gap
// after a position past the text's end stays, so a shorter text fills the first boxes.
QString spreadOverBoxes(QStringView text, std::span<const int> gaps);

// Characters 1-2, `gap` blanks, characters 3-4, `gap` blanks, the last four characters; a
// shorter text gives shorter pieces.
QString spreadDate(QStringView text, int gap);

// The number a text stands for: blanks skipped wherever they are, a sign before the first
// digit, digits and one decimal point; reading stops at the first other character, and a text
// without digits is 0.
double numericValueOf(QStringView text);
// The same value rounded half away from zero to a whole number, exact for the 16 digits of a
// telematic field (a double keeps only 15).
qint64 wholeNumericValueOf(QStringView text);

} // namespace zenfo
