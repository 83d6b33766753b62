// ELAPRIK "Apri comunicazione": the saved certifications of a work folder, one to choose. The
// chosen name comes back in ExchangeText: "OK" or a double click give the selected name (empty
// when none), "Annulla" an empty text, the close box leaves ExchangeText as the opener set it.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class ELAPRIK : public Form {
 public:
  static constexpr char WindowName[] = "ELAPRIK";
  ELAPRIK();

  // The folder the next picker lists: the opener's own work folder.
  static void setFolder(const QString& folder);

 protected:
  void load() override;

 private:
  void choose();
};

} // namespace zenfo
