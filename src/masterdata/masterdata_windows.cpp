#include "masterdata/masterdata_windows.h"

#include "common/forms/window_commands.h"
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
  RegisterWindowCommand<RPC>("d1", "RPC", OpenMode::Child);
  RegisterWindowCommand<VARPC>("d2", "VARPC", OpenMode::Child);
  RegisterWindowCommand<vispc>("d3", "vispc", OpenMode::Child);
  RegisterWindowCommand<anpc>("d4", "anpc", OpenMode::Modal);
  RegisterWindowCommand<STPC>("d5", "STPC", OpenMode::Child);
  RegisterWindowCommand<LISTAPC>("d6", "LISTAPC", OpenMode::Child);
}

void RegisterVatCodeWindows() {
  RegisterWindowCommand<rtiva>("e1", "rtiva", OpenMode::Modal);
  RegisterWindowCommand<vistiva>("e2", "vistiva", OpenMode::Child);
}

void RegisterPaymentTermsWindows() { RegisterWindowCommand<REGPAG>("v3", "REGPAG", OpenMode::Child); }

void RegisterPartyWindows() {
  RegisterWindowCommand<RCLIENTE>("g2", "RCLIENTE", OpenMode::Child);
  RegisterWindowCommand<regforn>("h2", "regforn", OpenMode::Child);
  RegisterWindowCommand<VARCLI>("g3", "VARCLI", OpenMode::Child);
  RegisterWindowCommand<varforn>("h3", "varforn", OpenMode::Child);
  RegisterWindowCommand<VISCLI>("g1", "VISCLI", OpenMode::Child);
  RegisterWindowCommand<visforn>("h1", "visforn", OpenMode::Child);
  // The menu sets PartySearchKind before either key opens the window.
  RegisterWindowCommand<TROVA>("g5x", "TROVA", OpenMode::Child);
  RegisterWindowCommand<TROVA>("h5x", "TROVA", OpenMode::Child);
  RegisterWindowCommand<sps>("g4", "sps", OpenMode::Child);
  RegisterWindowCommand<spsforn>("h4", "spsforn", OpenMode::Child);
}

void RegisterMasterdataWindows() {
  RegisterChartWindows();
  RegisterVatCodeWindows();
  RegisterPaymentTermsWindows();
  RegisterPartyWindows();
}

} // namespace zenfo
