// A register's pages handed to the printer as they were composed: one report line per line, a
// new page where a page ends. The preview, the printer and the PDF file hold the same pages.
#pragma once

#include "common/report/print_outcome.h"
#include "vat/register_page.h"
#include "vat/register_state.h"

#include <string_view>

namespace zenfo {

PrintOutcome printRegisterPages(const RegisterPageList& pages, bool preview);

// A register printed definitively: the pages printed, then the register's state stored in
// `counter` (under its lock, reported at `writePosition`) only when the journal was read to its
// end and the pages reached a printer or a PDF file. True when the state was stored.
struct DefinitivePrint {
  bool definitive = false;
  bool journalRead = false;
  std::string_view counter;
  RegisterState state;
  int16_t writePosition = 0;
};
[[nodiscard]] bool printRegister(const RegisterPageList& pages, bool preview, const DefinitivePrint& definitive);

} // namespace zenfo
