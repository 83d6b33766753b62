// ELENBENE "Stampa elenco beni ammortizzabili": the list of the assets, filtered by category and
// class, with or without the disposed ones and the notes.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class ELENBENE : public Form {
 public:
  static constexpr char WindowName[] = "ELENBENE";
  ELENBENE();
};

} // namespace zenfo
