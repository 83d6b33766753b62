/*
 * Calls unload on Escape and passes every other key on to Form.
 */
#include "bank/ui/escape_closes.h"

#include <QKeyEvent>

namespace zenfo {

void EscapeClosesForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    unload();
    return;
  }
  Form::keyPressEvent(event);
}

} // namespace zenfo
