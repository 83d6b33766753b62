// RUBRICA "Rubrica": the telephone numbers, e-mails and addresses of the customers or of the
// suppliers, read only.
#pragma once

#include "common/forms/form.h"

class QKeyEvent;

namespace zenfo {

class RUBRICA : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "RUBRICA";
  RUBRICA();

 protected:
  void load() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetAddressBookColumns();
  void FillAddressBook();
};

} // namespace zenfo
