// The windows of the chart of accounts and the coding tables, registered under the command keys
// the main window's menu dispatches: the shell calls these once at start-up and opens the
// windows by key, without including them.
#pragma once

namespace zenfo {

void RegisterChartWindows();
void RegisterVatCodeWindows();
void RegisterPaymentTermsWindows();
// The customer and supplier windows.
void RegisterPartyWindows();

// All of the above.
void RegisterMasterdataWindows();

} // namespace zenfo
