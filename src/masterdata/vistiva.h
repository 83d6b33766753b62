// vistiva "Tabella Iva": the 25 rows of the VAT code table, read once as the window opens and
// shown read-only. Esc closes it.
#pragma once

#include "common/forms/form.h"

namespace zenfo {

class vistiva : public Form {
 public:
  static constexpr char WindowName[] = "vistiva";
  vistiva();

 protected:
  void load() override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

} // namespace zenfo
