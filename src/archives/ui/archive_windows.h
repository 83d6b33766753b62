// The company-archive windows in the window registry: new company, company data, next year,
// chart copy, deletion, duplication.
#pragma once

namespace zenfo {

void registerArchiveWindows();

} // namespace zenfo
