// The ledger reports' windows, registered with their command keys.
#pragma once

namespace zenfo {

void registerReportWindows();

} // namespace zenfo
