// STSCAD "Stampa scadenzario": the schedule of all customers or all suppliers over a range of due
// dates (all, open or paid), or one party's statement. It only reads, and stays open with its
// choices for the next print.
#pragma once

#include "common/forms/form.h"

namespace zenfo {

class STSCAD : public Form {
 public:
  static constexpr char WindowName[] = "STSCAD";
  STSCAD();

 protected:
  void load() override;

 private:
  void print();
};

} // namespace zenfo
