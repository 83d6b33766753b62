// RIEPBENE "Riepilogo ammortamenti": the depreciation of a year's plan rows, in all or by
// category or class, listed and printed straight to the printer.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class RIEPBENE : public Form {
 public:
  static constexpr char WindowName[] = "RIEPBENE";
  RIEPBENE();

 protected:
  void load() override;

 private:
  // Empties the list and fills it for the year field's value; false, after a beep with the focus
  // in the year field, for a year outside 1940 to 2100, and false for an empty field.
  bool FillDepreciationSummary();
  void PrintDepreciationSummary();

  QString summaryYear_; // the year of the lines in the list
};

} // namespace zenfo
