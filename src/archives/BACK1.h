// BACK1 "Backup archivi": a company-year, or the whole data directory, saved into a zip archive
// in a folder of the operator's choice.
#pragma once

#include "common/forms/field_bindings.h"
#include "common/forms/form.h"
#include "archives/backup_job.h"

namespace zenfo {

class BACK1 : public Form {
 public:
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
