/*
 * Closes a window on Esc by two routes: a key handler on each listed text control, and the
 * window's own key event for the rest.
 */
#include "common/ui/forms/esc_closing_form.h"

#include <QKeyEvent>

namespace zenfo {

void closeOnEscape(Form& form, const QString& name) {
  form.onKeyDown(name, [&form](KeyEvent& key) {
    if (key.key != Qt::Key_Escape) return;
    // Consumed stops the event router there, so no later handler gets Esc.
    key.consumed = true;
    form.unload();
  });
}

EscClosingForm::EscClosingForm(FormSpec spec, const ControlTable& controls,
                               std::initializer_list<const char*> textControls)
    : Form(std::move(spec), controls) {
  for (const char* name : textControls) closeOnEscape(*this, name);
}

void EscClosingForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    unload();
    return;
  }
  Form::keyPressEvent(event);
}

} // namespace zenfo
