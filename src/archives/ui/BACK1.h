// BACK1 "Backup archivi": a company-year (with the installation's common files when "check2" is
// ticked), or the whole data directory, saved into a zip archive in a folder of the operator's
// choice.
#pragma once

#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/form.h"
#include "archives/backup_job.h"

namespace zenfo {

class BACK1 : public Form {
 public:
  static constexpr char WindowName[] = "BACK1";
  BACK1();

 protected:
  void load() override;

 private:
  void chooseCompany();
  void proposeName();
  void chooseFolder();
  void backUp();
  void showProgress(int percent);

  FieldBindings<BackupChoice> fields_;
};

} // namespace zenfo
