// ANNMOVCA "Annullamento movimenti cassa": lists every account's movements from a date on and
// cancels the one chosen, its balance and the due dates a payment closed with it. Esc closes it.
#pragma once

#include "common/forms/form.h"

namespace zenfo {

class ANNMOVCA : public Form {
 public:
  static constexpr char WindowName[] = "ANNMOVCA";
  ANNMOVCA();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillList();
  void cancelChosen();
};

} // namespace zenfo
