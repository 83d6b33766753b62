#include "common/ui/forms/ansi_input.h"

#include "common/ansi_text.h"
#include "common/message.h"

namespace zenfo {

void ansiOnlyFilter(KeyEvent& key) {
  for (QChar c : key.text)
    if (!isAnsiChar(c)) {
      key.consumed = true;
      beep();
      return;
    }
}

} // namespace zenfo
