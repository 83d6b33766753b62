// APRIAZ "Apertura archivi nuova azienda": a new company with the file set of its first year.
#pragma once

#include "common/forms/form.h"

namespace zenfo {

class APRIAZ : public Form {
 public:
  static constexpr char WindowName[] = "APRIAZ";
  APRIAZ();

 protected:
  void load() override;

 private:
  void createCompany();
};

} // namespace zenfo
