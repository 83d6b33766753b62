// anpc "Annullamento voce del piano dei conti": deletes one record of the chart (mastro, conto,
// customer or supplier) after the confirmation anpc1. Predefined accounts, mastri with records
// under them and records named by VAT journal lines are refused. The window closes after the
// confirmation, whatever its answer.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class anpc : public Form {
 public:
  static constexpr char WindowName[] = "anpc";
  anpc();

 private:
  LeaveResult check(const QString& name);
  void deleteNamed();
};

} // namespace zenfo
