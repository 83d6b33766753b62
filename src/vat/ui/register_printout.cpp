#include "vat/ui/register_printout.h"

#include "common/report/report_printer.h"

namespace zenfo {

PrintOutcome printRegisterPages(const RegisterPageList& pages, bool preview) {
  ReportPrinter printer;
  printer.StartReport(preview);
  for (size_t page = 0; page < pages.size(); ++page) {
    if (page > 0) printer.newPage();
    for (const QString& line : pages[page]) printer.PrintReportLine(line);
  }
  return printer.EndReport();
}

} // namespace zenfo
