/*
 * Ties command keys to window classes, each with its open mode and, for some, a guard or a
 * hand-over step. The hand-over steps capture nothing and pass their values through globals.
 * RegisterMasterdataWindows runs the four group functions, so a caller needs either it or the
 * single groups, not both.
 */
#include "masterdata/masterdata_windows.h"

#include "common/forms/window_commands.h"
#include "common/globals.h"
#include "masterdata/LISTAPC.h"
#include "masterdata/REGPAG.h"
#include "masterdata/RCLIENTE.h"
#include "masterdata/RPC.h"
#include "masterdata/STPC.h"
#include "masterdata/TROVA.h"
#include "masterdata/VARCLI.h"
#include "masterdata/VISCLI.h"
#include "masterdata/VARPC.h"
#include "masterdata/anpc.h"
#include "masterdata/regforn.h"
#include "masterdata/varforn.h"
#include "masterdata/visforn.h"
#include "masterdata/rtiva.h"
#include "masterdata/sps.h"
#include "masterdata/spsforn.h"
#include "masterdata/vispc.h"
#include "masterdata/vistiva.h"

namespace zenfo {

void RegisterChartWindows() {
  RegisterWindow<RPC>("d1", OpenMode::Child);
  RegisterWindow<VARPC>("d2", OpenMode::Child);
  RegisterWindow<vispc>("d3", OpenMode::Child);
  RegisterWindow<anpc>("d4", OpenMode::Modal, {.guard = Guard::Long});
  RegisterWindow<STPC>("d5", OpenMode::Child);
  RegisterWindow<LISTAPC>("d6", OpenMode::Child);
}

void RegisterVatCodeWindows() {
  RegisterWindow<rtiva>("e1", OpenMode::Modal, {.guard = Guard::Long});
  RegisterWindow<vistiva>("e2", OpenMode::Child);
}

void RegisterPaymentTermsWindows() { RegisterWindow<REGPAG>("v3", OpenMode::Child); }

void RegisterPartyWindows() {
  RegisterWindow<RCLIENTE>("g2", OpenMode::Child);
  RegisterWindow<regforn>("h2", OpenMode::Child);
  // The hand-over empties the shared SelectedPartyName, so a name left there by an earlier
  // selection does not reach the window. The supplier windows h3 and h1 have no such step and
  // leave the global as it stands.
  RegisterWindow<VARCLI>("g3", OpenMode::Child, {.handOver = [] { SelectedPartyName.clear(); }});
  RegisterWindow<varforn>("h3", OpenMode::Child);
  RegisterWindow<VISCLI>("g1", OpenMode::Child, {.handOver = [] { SelectedPartyName.clear(); }});
  RegisterWindow<visforn>("h1", OpenMode::Child);
  // One search window for both kinds: the kind is handed over each time, the window open or not.
  RegisterWindow<TROVA>("g5x", OpenMode::Child, {.handOver = [] { PartySearchKind = 1; }});
  // Same class as g5x: only the number put in PartySearchKind, 1 there and 2 here, tells the two
  // commands apart.
  RegisterWindow<TROVA>("h5x", OpenMode::Child, {.handOver = [] { PartySearchKind = 2; }});
  RegisterWindow<sps>("g4", OpenMode::Child);
  RegisterWindow<spsforn>("h4", OpenMode::Child);
}

void RegisterMasterdataWindows() {
  RegisterChartWindows();
  RegisterVatCodeWindows();
  RegisterPaymentTermsWindows();
  RegisterPartyWindows();
}

} // namespace zenfo
