// VALL2 "Ricostruzione indici archivi": the keyed files of the company-year in use, its asset
// file and the global files rebuilt, one line each in the list.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class VALL2 : public Form {
 public:
  static constexpr char WindowName[] = "VALL2";
  VALL2();

 private:
  void rebuildIndexes();
};

} // namespace zenfo
