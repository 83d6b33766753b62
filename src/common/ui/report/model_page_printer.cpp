#include "common/ui/report/model_page_printer.h"

#include "common/ui/report/report_printer.h"

namespace zenfo {

namespace {
QString mm(double value) { return QString::number(value) + QStringLiteral("mm"); }
} // namespace

void placeModelPages(ReportPrinter& printer, const ModelPages& pages, const ModelPictureLookup& picture) {
  bool first = true;
  for (const ModelPage& page : pages.pages()) {
    if (!first) printer.newPage();
    first = false;
    if (!page.picture.isEmpty() && picture) printer.DrawPageImage(picture(page.picture));
    for (const ModelPageText& text : page.texts) printer.PrintTextAt(mm(text.xMm), mm(text.yMm), text.text);
  }
}

PrintOutcome printModelPages(const ModelPages& pages, bool preview, const ModelPictureLookup& picture) {
  ReportPrinter printer;
  printer.StartReport(preview, ReportSetup::modelPage());
  placeModelPages(printer, pages, picture);
  return printer.EndReport();
}

} // namespace zenfo
