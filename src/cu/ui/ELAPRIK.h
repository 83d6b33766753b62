// ELAPRIK "Apri comunicazione": the saved certifications of a work folder, one to choose. "OK" or
// a double click choose the selected name; "Annulla", the close box or "OK" with none selected
// choose nothing.
#pragma once

#include "common/ui/forms/form.h"
#include "common/ui/forms/modal_choice.h"

#include <optional>

namespace zenfo {

class ELAPRIK : public Form {
 public:
  static constexpr char WindowName[] = "ELAPRIK";
  explicit ELAPRIK(QString folder = QString(), ModalChoice<QString> choice = {});

  // The save chosen among those of the work folder `folder`.
  [[nodiscard]] static std::optional<QString> pick(const QString& folder);

 protected:
  void load() override;

 private:
  void choose();

  QString folder_;
  ModalChoice<QString> choice_;
};

} // namespace zenfo
