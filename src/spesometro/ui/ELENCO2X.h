// ELENCO2X "Selezione tipo noleggio": the rental or leasing kind to write into the selected FE
// rows, handed back through ExchangeText, with ExchangeCode "si" when confirmed.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class ELENCO2X : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "ELENCO2X";
  ELENCO2X();

 protected:
  void load() override;
};

} // namespace zenfo
