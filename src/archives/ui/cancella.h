// cancella "Cancellazione archivi": one accounting year of another company deleted, and with its
// last year the company.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class cancella : public Form {
 public:
  static constexpr char WindowName[] = "cancella";
  cancella();

 protected:
  void load() override;

 private:
  void deleteYear();
};

} // namespace zenfo
