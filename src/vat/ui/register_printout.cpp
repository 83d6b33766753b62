/*
 * Sends composed register pages to the report printer and, for a definitive print that succeeded,
 * stores the register's state.
 */
#include "vat/ui/register_printout.h"

#include "common/ui/report/report_printer.h"

namespace zenfo {

PrintOutcome printRegisterPages(const RegisterPageList& pages, bool preview) {
  ReportPrinter printer;
  printer.StartReport(preview);
  for (size_t page = 0; page < pages.size(); ++page) {
    // The break comes before each page but the first, so no blank sheet follows the last one.
    if (page > 0) printer.newPage();
    for (const QString& line : pages[page]) printer.PrintReportLine(line);
  }
  return printer.EndReport();
}

bool printRegister(const RegisterPageList& pages, bool preview, const DefinitivePrint& definitive) {
  const PrintOutcome printed = printRegisterPages(pages, preview);
  // False also covers a print that was not definitive, so callers cannot take it as a sign of
  // failure.
  if (!definitive.definitive || !definitive.journalRead || !reachedPrinterOrFile(printed)) return false;
  return storeRegisterState(definitive.counter, definitive.state, definitive.writePosition) == StoreResult::Stored;
}

} // namespace zenfo
