// REGPF "Registrazione pagamenti": the open due dates of one customer or supplier in a check
// list; the ticked ones are paid by one movement on the cash account or a bank account. A
// payment below the ticked total offers the difference to the residual window REGSCA2. The
// window stays open for the next payment.
#pragma once

#include "bank/payment_registration.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "duedates/due_date_lines.h"

#include <vector>

class QListWidgetItem;

namespace zenfo {

class REGPF : public Form {
 public:
  static constexpr char WindowName[] = "REGPF";
  REGPF();

 protected:
  void load() override;

 private:
  bool customers() const { return !isChecked("Option3"); }
  void choosePartyKind(const QString& label);
  void clearList();
  void fillList();
  void tickChanged(QListWidgetItem* item);
  Currency tickedTotal() const;
  std::vector<const DueListEntry*> tickedEntries() const;
  void registerEntry();
  void handOverResidual(Currency difference, const std::vector<const DueListEntry*>& ticked);

  FieldBindings<PaymentRegistration> fields_;
  std::vector<DueListEntry> listed_; // one per line of List1, in its order
};

} // namespace zenfo
