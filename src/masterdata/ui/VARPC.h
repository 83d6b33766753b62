// VARPC "Variazione conti": gives a mastro or conto a new description; its number, kind,
// mastro, side and full code stay as registered.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class VARPC : public Form {
 public:
  static constexpr char WindowName[] = "VARPC";
  VARPC();

 private:
  LeaveResult choose();
  void change();

  QString chosenKey_;  // the mastro or conto the name field last named
  QString chosenName_; // its name then: a rename made elsewhere since is asked about
};

} // namespace zenfo
