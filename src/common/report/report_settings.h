// Print settings that live in the parameter record but are read by the report printer and the
// preview as plain values, like the print globals of common/globals.h. Whoever applies the
// parameter record (start-up and the parameters window) copies them here.
#pragma once

#include "platform/enrolment.h"

#include <QString>

namespace zenfo {

// 0 portrait, 1 landscape.
inline int PrintOrientation = 0;
ZENFO_ENROLLED(PrintOrientation);

// The preview's starting zoom, a percentage as text ("80").
inline QString PreviewZoom = QStringLiteral("80");
ZENFO_ENROLLED(PreviewZoom);

// Background style 0 to 3; above 0 the windows take the themed ground colour.
inline int ThemeIndex = 0;
ZENFO_ENROLLED(ThemeIndex);

} // namespace zenfo
