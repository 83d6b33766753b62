// Lengths as the report steps hand them over: texts with a unit ("10mm", "113mm", "1.5cm"),
// a bare number counted in twips (the page control's own unit), or for picture sizes a
// percentage of the picture's natural size ("77%").
#pragma once

#include <QString>
#include <optional>

namespace zenfo {

inline constexpr double kMmPerTwip = 25.4 / 1440.0;
inline constexpr double kMmPerInch = 25.4;

// Millimetres of a length text; nullopt when the text is not a length (a percentage included).
[[nodiscard]] std::optional<double> parseLengthMm(const QString& text);

// The same, 0 for anything that is not a length: a margin or position the program got wrong
// must not stop a print.
double lengthMmOr0(const QString& text);

// A picture size: a percentage of natural (96 dpi, 15 twips to the pixel) size, or a length.
double pictureSizeMm(const QString& text, double naturalMm);

} // namespace zenfo
