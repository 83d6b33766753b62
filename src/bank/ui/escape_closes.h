// The windows of this folder that the Escape key closes, wherever the focus is.
#pragma once

#include "common/forms/form.h"

namespace zenfo {

class EscapeClosesForm : public Form {
 protected:
  using Form::Form;
  void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zenfo
