// The windows of the ledger reports and the labels, registered with the shell once.
#pragma once

namespace zenfo {

void registerReportsWindows();

} // namespace zenfo
