// STAMOVCC "Stampa movimenti c/c e cassa contante": the movements of the account chosen between
// two dates, the balance of its earlier movements carried into the first line. It only reads
// and stays open to print again.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class STAMOVCC : public Form {
 public:
  static constexpr char WindowName[] = "STAMOVCC";
  STAMOVCC();

 protected:
  void load() override;

 private:
  void print();
};

// One account's movements composed and sent to the preview or to the printer; a cancelled print
// goes nowhere.
void printAccountMovements(const QString& accountKey, const QString& accountName, const QString& startDate,
                           const QString& endDate, bool preview);

} // namespace zenfo
