// VISSCA "Scadenzario": the open due dates of one kind from a start date on, in due-date order.
// It only reads.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class VISSCA : public Form {
 public:
  static constexpr char WindowName[] = "VISSCA";
  VISSCA();

 protected:
  void load() override;

 private:
  void ClearScheduleList();
  void FillScheduleList();
};

} // namespace zenfo
