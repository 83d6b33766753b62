// STPC "Stampa Piano dei Conti": prints the chart of accounts in alphabetical order or by
// mastro, on the preview or straight to the printer. It stays open and can print again.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class STPC : public Form {
 public:
  static constexpr char WindowName[] = "STPC";
  STPC();

 protected:
  void load() override;
};

} // namespace zenfo
