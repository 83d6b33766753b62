// The windows of the chart of accounts and the coding tables, registered under the command keys
// the main window's menu dispatches: the shell calls these once at start-up and opens the
// windows by key, without including them.
#pragma once

namespace zenfo {

void registerChartWindows();
void registerVatCodeWindows();
void registerPaymentTermsWindows();
// The customer and supplier windows.
void registerPartyWindows();

// All of the above.
void registerMasterdataWindows();

} // namespace zenfo
