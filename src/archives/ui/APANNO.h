// APANNO "Apertura archivi nuovo anno": the accounting year after the working year.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class APANNO : public Form {
 public:
  static constexpr char WindowName[] = "APANNO";
  APANNO();

 protected:
  void load() override;

 private:
  void runNextYear();
};

} // namespace zenfo
