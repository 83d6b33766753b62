// REGCC "Registrazione conto corrente": registers a new bank account under a number of "conto".
#pragma once

#include "bank/ui/bank_account_form.h"

namespace zenfo {

class REGCC : public BankAccountForm {
 public:
  static constexpr char WindowName[] = "REGCC";
  REGCC();

 protected:
  void save() override;
};

} // namespace zenfo
