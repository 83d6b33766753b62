// STABENE "Stampa schede beni ammortizzabili": the depreciation cards of one asset, of the
// assets of a category and class, or of all assets.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class STABENE : public Form {
 public:
  static constexpr char WindowName[] = "STABENE";
  STABENE();

 protected:
  void load() override;

 private:
  void singleMode();
  void categoryMode();
  void allMode();
  void headingClicked();
  void numberingClicked();
  // The numbering box as the complete heading allows it.
  void numberingFollowsHeading();
  void print();
};

} // namespace zenfo
