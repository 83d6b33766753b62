#include "journals/ui/mcyy.h"

#include "common/ui/forms/outcome_presenter.h"

namespace zenfo {

mcyy::mcyy()
    : OutOfVatWindow(QString::fromLatin1(WindowName),
                     QStringLiteral("Registrazione importi non soggetti a registrazione iva"), false) {
  onClick("command1", [this] { registerAmount(); });
  onClick("Command2", [this] { unload(); });
}

void mcyy::registerAmount() {
  const Outcome outcome = RegisterOutOfVatAmount(typedEntry());
  if (!outcome.done()) {
    presentOutcome(*this, outcome);
    return;
  }
  for (const char* field : {"text20", "text5", "text6"}) setText(field, QString());
  setFocusTo("text1");
}

} // namespace zenfo
