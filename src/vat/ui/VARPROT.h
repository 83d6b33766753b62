// VARPROT "Variazione numero di protocollo registro iva acquisti": frees a protocol number of the
// purchase register by moving every protocol from it up by one.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class VARPROT : public Form {
 public:
  static constexpr char WindowName[] = "VARPROT";
  VARPROT();

 private:
  void freeNumber();
};

} // namespace zenfo
