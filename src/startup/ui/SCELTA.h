// SCELTA, "Scelte iniziali": the choice of the company and the working year, shown modally at
// the end of the start-up and again by "Scelta azienda". Its "OK" fixes the working context,
// asks for the company password, converts an old chart of accounts, shows the information boxes,
// opens the counters, year-status and accounts files of the company-year and stamps its data
// version. There is no way out without a choice: closing the window ends the program.
#pragma once

#include "common/ui/forms/forms.h"

namespace zenfo {

class SCELTA : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "SCELTA";
  SCELTA();

 protected:
  void load() override;
  bool queryClose() override;

 private:
  void FillYearList();
  void selectTypedCompany();
  void confirm();
};

// Shows SCELTA modally; returns when a company and year are chosen (their files open, or their
// failure reported) or the program is ending (programEndRequested).
void showCompanyChoice();

} // namespace zenfo
