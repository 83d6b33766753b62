// CU2015 "Certificazione Unica 2015": the certification window in its 2015 edition.
#pragma once

#include "cu/ui/cu_window.h"

namespace zenfo {

class CU2015 : public CuWindow {
 public:
  static constexpr char WindowName[] = "CU2015";
  CU2015() : CuWindow(cuEdition(CuEditionId::Cu2015)) {}
};

} // namespace zenfo
