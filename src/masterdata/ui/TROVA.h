// TROVA "Ricerca cliente/fornitore": lists the customers or suppliers matching a pattern with
// wildcards and opens the card of the line double-clicked.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class TROVA : public Form {
 public:
  static constexpr char WindowName[] = "TROVA";
  TROVA();

 protected:
  void load() override;

 private:
  void search();
  void openCard();
};

} // namespace zenfo
