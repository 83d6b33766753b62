// DIMISBENE "Dismissione bene ammortizzabile": an asset marked as disposed of at a date, with a
// note; the record and its plan stay in the file.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class DIMISBENE : public Form {
 public:
  static constexpr char WindowName[] = "DIMISBENE";
  DIMISBENE();

 private:
  void dispose();
};

} // namespace zenfo
