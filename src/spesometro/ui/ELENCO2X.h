// ELENCO2X "Selezione tipo noleggio": the rental or leasing kind to write into the selected FE
// rows. "&Inserisci" chooses the entry shown, the empty one included; "&Annulla" and the close
// box choose nothing.
#pragma once

#include "common/ui/forms/form.h"
#include "common/ui/forms/modal_choice.h"

#include <optional>

namespace zenfo {

class ELENCO2X : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "ELENCO2X";
  explicit ELENCO2X(ModalChoice<QString> choice = {});

  [[nodiscard]] static std::optional<QString> pick();

 protected:
  void load() override;

 private:
  ModalChoice<QString> choice_;
};

} // namespace zenfo
