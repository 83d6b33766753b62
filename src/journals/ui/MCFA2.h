// "Revisione fattura acquisto": a registered purchase invoice corrected ("&Registra") or
// cancelled ("&Elimina"), and its variants for the invoices registered without accounts and
// for the supplier credit notes. Opened
// modally by the registration review with the registration's number in LookupText.
#pragma once

#include "journals/ui/mcfv2.h"

namespace zenfo {

class MCFA2 : public mcfv2 {
 public:
  static constexpr char WindowName[] = "MCFA2";
  MCFA2();
};

// "Revisione fattura acquisto senza indicazione del conto": an invoice of MCFAW.
class MCFAW2 : public mcfv2 {
 public:
  static constexpr char WindowName[] = "MCFAW2";
  MCFAW2();
};

// "Revisione nota di credito fornitore": a credit note of MCCA reopened with its amounts as
// typed, stored negated again.
class MCCA2 : public mcfv2 {
 public:
  static constexpr char WindowName[] = "MCCA2";
  MCCA2();
};

} // namespace zenfo
