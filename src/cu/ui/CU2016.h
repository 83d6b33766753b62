// CU2016 "Certificazione Unica 2016": the certification window in its 2016 edition.
#pragma once

#include "cu/ui/cu_window.h"

namespace zenfo {

class CU2016 : public CuWindow {
 public:
  static constexpr char WindowName[] = "CU2016";
  CU2016() : CuWindow(cuEdition(CuEditionId::Cu2016)) {}
};

} // namespace zenfo
