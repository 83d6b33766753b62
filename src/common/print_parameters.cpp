#include "common/print_parameters.h"

#include "common/globals.h"
#include "common/report/report_settings.h"

namespace zenfo {

QString MarginText(int16_t millimetres) { return QString::number(millimetres) + QStringLiteral("mm"); }

void ApplyPrintParameters(const ParamRecord& params) {
  PrintFontName = params.PrintFontParam;
  PrintFontSize = params.PrintFontSizeParam;
  LinesPerPage = params.LinesPerPageParam;
  TopMargin = MarginText(params.TopMarginMm);
  LeftMargin = MarginText(params.LeftMarginMm);
  PrintOrientation = params.PrintOrientation;
  PreviewZoom = params.PreviewZoom;
  ThemeIndex = params.ThemeIndex;
}

} // namespace zenfo
