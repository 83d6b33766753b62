/*
 * Copies the print and display settings of a parameter record into program-wide variables, turning
 * the two margins into text on the way. The values are copies, so a later change to the record
 * shows only after another call.
 */
#include "common/print_parameters.h"

#include "common/globals.h"
#include "common/report/report_settings.h"

namespace zenfo {

QString marginText(int16_t millimetres) { return QString::number(millimetres) + QStringLiteral("mm"); }

void applyPrintParameters(const ParamRecord& params) {
  PrintFontName = params.PrintFontParam;
  PrintFontSize = params.PrintFontSizeParam;
  LinesPerPage = params.LinesPerPageParam;
  TopMargin = marginText(params.TopMarginMm);
  LeftMargin = marginText(params.LeftMarginMm);
  PrintOrientation = params.PrintOrientation;
  PreviewZoom = params.PreviewZoom;
  ThemeIndex = params.ThemeIndex;
}

} // namespace zenfo
