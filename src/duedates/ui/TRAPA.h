// TRAPA "Trasferimento scadenzari": carries the previous year's open due dates into the working
// year, once.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class TRAPA : public Form {
 public:
  static constexpr char WindowName[] = "TRAPA";
  TRAPA();

 protected:
  void load() override;

 private:
  void CarryOverOpenDueDates();
};

} // namespace zenfo
