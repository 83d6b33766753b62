// DUPLICA "Duplicazione azienda": a new company with a copy of the company in use's working year.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class DUPLICA : public Form {
 public:
  static constexpr char WindowName[] = "DUPLICA";
  DUPLICA();

 protected:
  void load() override;

 private:
  void duplicate();
};

} // namespace zenfo
