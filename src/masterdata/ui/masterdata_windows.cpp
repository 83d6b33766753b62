/*
 * Ties each command key to a window class, its open mode and, where needed, a guard or a
 * hand-over. The hand-overs set globals that windows read as they load, so a menu command opens
 * them in a known state. Keys stand for commands, not classes: TROVA is registered under two.
 */
#include "masterdata/ui/masterdata_windows.h"

#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "masterdata/ui/LISTAPC.h"
#include "masterdata/ui/REGPAG.h"
#include "masterdata/ui/RCLIENTE.h"
#include "masterdata/ui/RPC.h"
#include "masterdata/ui/STPC.h"
#include "masterdata/ui/TROVA.h"
#include "masterdata/ui/VARCLI.h"
#include "masterdata/ui/VISCLI.h"
#include "masterdata/ui/VARPC.h"
#include "masterdata/ui/anpc.h"
#include "masterdata/ui/regforn.h"
#include "masterdata/ui/varforn.h"
#include "masterdata/ui/visforn.h"
#include "masterdata/ui/rtiva.h"
#include "masterdata/ui/sps.h"
#include "masterdata/ui/spsforn.h"
#include "masterdata/ui/vispc.h"
#include "masterdata/ui/vistiva.h"

namespace zenfo {

void registerChartWindows() {
  registerWindow<RPC>("d1", OpenMode::Child);
  registerWindow<VARPC>("d2", OpenMode::Child);
  registerWindow<vispc>("d3", OpenMode::Child);
  // Deletion is the one modal window of this group; the others open as child windows.
  registerWindow<anpc>("d4", OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<STPC>("d5", OpenMode::Child);
  registerWindow<LISTAPC>("d6", OpenMode::Child);
}

void registerVatCodeWindows() {
  registerWindow<rtiva>("e1", OpenMode::Modal, {.guard = Guard::Long});
  registerWindow<vistiva>("e2", OpenMode::Child);
}

void registerPaymentTermsWindows() { registerWindow<REGPAG>("v3", OpenMode::Child); }

void registerPartyWindows() {
  registerWindow<RCLIENTE>("g2", OpenMode::Child);
  registerWindow<regforn>("h2", OpenMode::Child);
  registerWindow<VARCLI>("g3", OpenMode::Child, {.handOver = [] { SelectedPartyName.clear(); }});
  registerWindow<varforn>("h3", OpenMode::Child);
  // Clearing the name makes the card open blank from the menu instead of on a name left in the
  // global. TROVA opens the card by openWindow and not by this key, so the name it hands over
  // survives.
  registerWindow<VISCLI>("g1", OpenMode::Child, {.handOver = [] { SelectedPartyName.clear(); }});
  registerWindow<visforn>("h1", OpenMode::Child);
  // One search window for both kinds: the kind is handed over each time, the window open or not.
  registerWindow<TROVA>("g5x", OpenMode::Child, {.handOver = [] { PartySearchKind = 1; }});
  // TROVA::load turns 2 into the supplier option, and the 1 of the other key into the customer
  // option.
  registerWindow<TROVA>("h5x", OpenMode::Child, {.handOver = [] { PartySearchKind = 2; }});
  registerWindow<sps>("g4", OpenMode::Child);
  registerWindow<spsforn>("h4", OpenMode::Child);
}

// Calling this as well as one of the group functions would register that group's keys twice.
void registerMasterdataWindows() {
  registerChartWindows();
  registerVatCodeWindows();
  registerPaymentTermsWindows();
  registerPartyWindows();
}

} // namespace zenfo
