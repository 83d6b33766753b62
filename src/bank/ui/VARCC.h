// VARCC "Variazione dati conto corrente": changes the data of the bank account chosen in its
// list, keeping the balances. The cash account is not listed.
#pragma once

#include "bank/bank_accounts.h"
#include "bank/ui/bank_account_form.h"

class QComboBox;

namespace zenfo {

class VARCC : public BankAccountForm {
 public:
  static constexpr char WindowName[] = "VARCC";
  VARCC();

 protected:
  void load() override;
  void showEvent(QShowEvent* event) override;
  void save() override;

 private:
  void fillList();
  void loadChosen();
  QComboBox* list() const;

  // The chosen account's data as read: a save writes only what was changed from them.
  BankAccountEntry loaded_;
};

} // namespace zenfo
