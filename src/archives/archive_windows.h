// The company-archive windows under the main window's command keys: "a2" new company, "a3"
// company data, "sv1" next year, "v13" chart copy, "v14" deletion, "v15" duplication.
#pragma once

namespace zenfo {

void RegisterArchiveWindows();

} // namespace zenfo
