// POSTA1 "Invio Email": one e-mail per chosen customer or supplier, each handed to the mail
// program the parameters name, ready for the operator to send.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class POSTA1 : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "POSTA1";
  POSTA1();

 protected:
  void load() override;

 private:
  void ListMailRecipients(const QString& kind);
  void ClearRecipientSelection();
  void ChooseAttachment();
  void SendSelectedEmails();
  void SendEmail(const QString& address);
  void showTab(int tab);
};

} // namespace zenfo
