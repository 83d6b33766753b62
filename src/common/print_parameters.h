// The print settings the reports read as plain values (globals.h, report/report_settings.h),
// taken from the parameter record: at start-up and again whenever the parameters are saved.
#pragma once

#include "common/records/param_record.h"

#include <QString>
#include <cstdint>

namespace zenfo {

// A margin as the printer takes it: the number's digits, a minus sign when negative, then "mm"
// ("12mm", "0mm").
QString marginText(int16_t millimetres);

// PrintFontName, PrintFontSize, LinesPerPage, TopMargin, LeftMargin, PrintOrientation,
// PreviewZoom and ThemeIndex from `params`, as they stand: a 0 or an empty name is not replaced
// by a default here.
void applyPrintParameters(const ParamRecord& params);

} // namespace zenfo
