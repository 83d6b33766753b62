// The fixed-pitch family of the program: lists and grids whose columns line up, typed codes and
// passwords, and the print font a report falls back on. fonts-liberation makes it resolve to the
// metric-identical Liberation Mono, so a line keeps the widths it was composed for.
#pragma once

#include <QLatin1String>

namespace zenfo {

// A constant expression, so a global initialised from it never waits on another source's
// initialisation.
inline constexpr QLatin1String FixedFontFamily{"Courier New"};

} // namespace zenfo
