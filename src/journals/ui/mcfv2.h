// "Revisione fattura vendita": a registered sales invoice corrected ("&Registra") or cancelled
// ("&Elimina"). Opened modally by the registration review with the registration's number in
// LookupText.
#pragma once

#include "journals/journal_revision.h"
#include "journals/ui/journal_window.h"

namespace zenfo {

class mcfv2 : public JournalWindow {
 public:
  static constexpr char WindowName[] = "mcfv2";
  mcfv2();

 protected:
  // The revision window of another profile.
  explicit mcfv2(const JournalWindowSpec& spec);
  void load() override;

 private:
  void registerAgain();
  void deleteInvoice();

  LoadedRegistration loaded_;
};

// "Revisione fattura vendita senza indicazione del conto": an invoice of mcfvw, or the
// self-assessed sales line of a reverse-charge or intra-EU purchase, corrected or cancelled.
class mcfv2w : public mcfv2 {
 public:
  static constexpr char WindowName[] = "mcfv2w";
  mcfv2w();
};

// "Revisione nota credito cliente": a registered customer credit note reopened with the amounts
// as typed, corrected or cancelled.
class mccv2 : public mcfv2 {
 public:
  static constexpr char WindowName[] = "mccv2";
  mccv2();
};

} // namespace zenfo
