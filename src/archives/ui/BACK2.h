// BACK2 "Ripristino archivi (effettuare l'operazione dal server)": the data files put back from
// a backup archive.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class BACK2 : public Form {
 public:
  static constexpr char WindowName[] = "BACK2";
  BACK2();

 protected:
  void load() override;

 private:
  void chooseArchive();
  void restore();
};

} // namespace zenfo
