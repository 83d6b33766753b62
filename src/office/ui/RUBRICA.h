// RUBRICA "Rubrica": the telephone numbers, e-mails and addresses of the customers or of the
// suppliers, read only.
#pragma once

#include "common/ui/forms/esc_closing_form.h"


namespace zenfo {

class RUBRICA : public EscClosingForm {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "RUBRICA";
  RUBRICA();

 protected:
  void load() override;

 private:
  void SetAddressBookColumns();
  void FillAddressBook();
};

} // namespace zenfo
