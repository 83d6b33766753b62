// A window that Esc closes from any of its controls: the text controls hand Esc over before
// they would use it, and the keys the other controls leave alone reach the window.
#pragma once

#include "common/ui/forms/form.h"

#include <initializer_list>

class QKeyEvent;

namespace zenfo {

// Esc in the control `name` of `form` closes the window before the control's own keys see it.
void closeOnEscape(Form& form, const QString& name);

class EscClosingForm : public Form {
  Q_OBJECT

 public:
  // `textControls`: the fields and editors of the window, which would otherwise keep Esc.
  EscClosingForm(FormSpec spec, const ControlTable& controls, std::initializer_list<const char*> textControls = {});

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zenfo
