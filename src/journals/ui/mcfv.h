// "Registrazione fattura vendita": one sales invoice at a time, registered and cleared for the
// next one.
#pragma once

#include "journals/ui/journal_window.h"

namespace zenfo {

class mcfv : public JournalWindow {
 public:
  static constexpr char WindowName[] = "mcfv";
  mcfv();

 protected:
  // An entry window of another profile that registers, clears and offers the image as this one.
  explicit mcfv(const JournalWindowSpec& spec);

 private:
  void registerInvoice();
};

// "Registrazione fattura vendita senza indicazione del conto": a sales invoice whose lines hold
// amounts and VAT codes only.
class mcfvw : public mcfv {
 public:
  static constexpr char WindowName[] = "mcfvw";
  mcfvw();
};

// "Registrazione nota credito cliente": a customer's credit note, typed positive as printed and
// stored with its amounts negated.
class mccv : public mcfv {
 public:
  static constexpr char WindowName[] = "mccv";
  mccv();
};

} // namespace zenfo
