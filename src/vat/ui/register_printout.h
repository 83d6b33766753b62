// A register's pages handed to the printer as they were composed: one report line per line, a
// new page where a page ends. The preview, the printer and the PDF file hold the same pages.
#pragma once

#include "common/report/print_outcome.h"
#include "vat/register_page.h"

namespace zenfo {

PrintOutcome printRegisterPages(const RegisterPageList& pages, bool preview);

} // namespace zenfo
