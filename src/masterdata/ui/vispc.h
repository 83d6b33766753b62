// vispc "Visualizzazione mastro/conto": shows whether the mastro or conto named is a cost or a
// revenue and, for a conto, its mastro. Writes nothing.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class vispc : public Form {
 public:
  static constexpr char WindowName[] = "vispc";
  vispc();

 private:
  LeaveResult show();
};

} // namespace zenfo
