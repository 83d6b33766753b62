// riep2 "Stampa riepilogo generale": the cost and revenue summary of a range of registration
// dates, printed on the preview or straight to the printer. It stays open to print again.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class riep2 : public Form {
 public:
  static constexpr char WindowName[] = "riep2";
  riep2();

 protected:
  void load() override;

 private:
  void PrintGeneralSummary();
};

} // namespace zenfo
