// STARA "Riepilogo ritenute d'acconto": the summary of the older-layout withholdings of the
// working year, one block per supplier or agent with a withholding, and the grand totals.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class STARA : public Form {
 public:
  static constexpr char WindowName[] = "STARA";
  STARA();

 protected:
  void load() override;

 private:
  // Prints the summary of the listed payees, or shows it in the preview, then closes.
  void PrintWithholdingSummary();

  // Whether the payees were read whole when the window opened.
  bool listed_ = false;
};

} // namespace zenfo
