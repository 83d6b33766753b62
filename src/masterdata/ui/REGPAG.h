// REGPAG "Registrazione condizioni pagamento": lists the payment terms, registers new ones and
// deletes them. Terms are never changed in place: the operator deletes and registers them again.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "masterdata/payment_terms.h"

namespace zenfo {

class REGPAG : public Form {
 public:
  static constexpr char WindowName[] = "REGPAG";
  REGPAG();

 protected:
  void load() override;

 private:
  void fillList();
  void insertTerms();
  void deleteTerms();
  void showTerms();
  void descriptionOnlyClicked();
  void applyDescriptionOnly(bool descriptionOnly);
  void instalmentsClicked(int instalments);
  void augustBoxClicked(const QString& box);
  void enableOptions(bool enabled);
  void enableMonthsAndDays(bool enabled);
  QString selectedTerms() const;

  FieldBindings<PaymentTermsEntry> fields_;
};

} // namespace zenfo
