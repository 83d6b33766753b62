// The start-up's check of the print font: the reports need a fixed-pitch font that the font
// system has. Fonts resolve through fontconfig, not through a printer, so no printer (or a
// printer that lists no fonts) never stops the program here.
#pragma once

#include "common/fixed_font.h"

#include <QString>
#include <functional>

namespace zenfo {

inline const QString FallbackPrintFont = FixedFontFamily;
inline const QString PrintFontMissingText =
    QStringLiteral("Prima di effettuare una stampa selezionare il carattere di stampa");

using FontPresence = std::function<bool(const QString& family)>;

// Keeps PrintFontName when the font is present; otherwise puts "Courier New" in its place when
// that one is present (the parameter record keeps its font), or else warns once (style 64,
// "ATTENZIONE") and leaves it. By default a font is present as printFontIsPresent says:
// "Courier New" also when it resolves to a metric-compatible font.
void checkPrintFont(const FontPresence& isPresent = {});

} // namespace zenfo
