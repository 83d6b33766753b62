// PASSW: the password change of the company in use ("Cambio password", command "v2", modal).
// The operator proves the current password first; only then can the new one be typed, twice.
// An empty new password removes the password.
#pragma once

#include "common/ui/forms/forms.h"
#include "common/records/company_records.h"

namespace zenfo {

class PASSW : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "PASSW";
  PASSW();

 protected:
  void load() override;

 private:
  LeaveResult checkCurrentPassword();
  void unlock();
  void goOnToNewPassword();
  void relock();
  void confirm();

  // The stored password the operator proved, as read from the company's record: the record is
  // rewritten only while the file still holds it.
  QString provenPassword_;
  bool unlocked_ = false;
};

} // namespace zenfo
