// The windows of the chart of accounts and the coding tables, registered under the command keys
// the main window's menu dispatches: the shell calls these once at start-up and opens the
// windows by key, without including them.
#pragma once

namespace zenfo {

// "d1" RPC, "d2" VARPC, "d3" vispc, "d5" STPC, "d6" LISTAPC as child windows; "d4" anpc modal.
void RegisterChartWindows();

// "e1" rtiva modal; "e2" vistiva as a child window.
void RegisterVatCodeWindows();

// "v3" REGPAG as a child window.
void RegisterPaymentTermsWindows();

// The customer and supplier windows as child windows: "g2" RCLIENTE, "h2" regforn,
// "g3" VARCLI, "h3" varforn, "g1" VISCLI, "h1" visforn,
// "g5x" and "h5x" TROVA, "g4" sps, "h4" spsforn.
void RegisterPartyWindows();

// All of the above.
void RegisterMasterdataWindows();

} // namespace zenfo
