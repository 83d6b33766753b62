// The ledger reports' and the labels' windows, registered with their command keys.
#pragma once

namespace zenfo {

void registerReportWindows();

} // namespace zenfo
