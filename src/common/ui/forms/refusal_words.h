// The words of a field's refusal of what was typed or pasted, said beside the beep.
#pragma once

#include <QString>

class QLineEdit;

namespace zenfo {

// Says in words why the field refused what was typed or pasted: on screen by the field, and to a
// screen reader as the field's description, which it reads with the field. The words stay until
// the field's text changes.
void sayFieldRefused(QLineEdit* field, const QString& words);

} // namespace zenfo
