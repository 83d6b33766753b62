// STAMOVCA "Stampa movimenti cassa": the cash book printed between two dates, with the accounts'
// names on landscape pages when asked. It only reads and stays open to print again.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class STAMOVCA : public Form {
 public:
  static constexpr char WindowName[] = "STAMOVCA";
  STAMOVCA();

 private:
  void print();
};

// The cash book composed and sent to the preview or to the printer, on landscape pages when the
// account names widen it; a cancelled print goes nowhere.
void printCashBook(const QString& startDate, const QString& endDate, bool withReference, bool preview);

} // namespace zenfo
