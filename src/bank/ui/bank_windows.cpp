/*
 * Ties each window class of the bank and cash accounts to the string key it is opened by and to
 * its open mode, one registerWindow call per class. The class is a template argument, so its
 * header is included above.
 */
#include "bank/ui/bank_windows.h"

#include "bank/ui/ANNCC.h"
#include "bank/ui/ANNMOVCA.h"
#include "bank/ui/REGCC.h"
#include "bank/ui/REGMOVCC.h"
#include "bank/ui/REGPF.h"
#include "bank/ui/REGMVCC2.h"
#include "bank/ui/SITCC.h"
#include "bank/ui/STAMOVCA.h"
#include "bank/ui/STAMOVCC.h"
#include "bank/ui/VARCC.h"
#include "bank/ui/VISCC.h"
#include "bank/ui/VISMOVCA.h"
#include "bank/ui/VISMOVCC.h"
#include "common/ui/forms/window_commands.h"

namespace zenfo {

void registerBankWindows() {
  registerWindow<REGMOVCC>("o1", OpenMode::Child);
  registerWindow<REGMVCC2>("o1a", OpenMode::Child);
  registerWindow<REGCC>("o4", OpenMode::Child);
  registerWindow<VISCC>("o5", OpenMode::Child);
  registerWindow<VARCC>("o6", OpenMode::Child);
  // ANNCC and ANNMOVCA are the two registered as Modal; every other window here is a Child.
  registerWindow<ANNCC>("o7", OpenMode::Modal);
  registerWindow<SITCC>("o8", OpenMode::Child);
  registerWindow<ANNMOVCA>("o11", OpenMode::Modal);
  registerWindow<REGPF>("f5", OpenMode::Child);
  registerWindow<VISMOVCC>("o2", OpenMode::Child);
  registerWindow<STAMOVCC>("o3", OpenMode::Child);
  registerWindow<VISMOVCA>("o9", OpenMode::Child);
  registerWindow<STAMOVCA>("o10", OpenMode::Child);
}

} // namespace zenfo
