// ANNBENE "Annullamento bene ammortizzabile": an asset deleted from the file for good, the
// deletion written to the activity log.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class ANNBENE : public Form {
 public:
  static constexpr char WindowName[] = "ANNBENE";
  ANNBENE();

 private:
  void remove();
};

} // namespace zenfo
