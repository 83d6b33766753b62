// STASCHE "Scheda contabile": the card of one account ("cc") of the chart over a range of
// registration dates, on the preview or straight to the printer. It stays open to print again.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class STASCHE : public Form {
 public:
  static constexpr char WindowName[] = "STASCHE";
  STASCHE();

 protected:
  void load() override;

 private:
  void PrintAccountCard();
};

} // namespace zenfo
