#include "common/ui/forms/outcome_presenter.h"

#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/message.h"

namespace zenfo {

void presentOutcome(Form& window, const Outcome& outcome) {
  if (outcome.failed() && !outcome.reported && outcome.status != 0)
    ReportArchiveError(outcome.status, outcome.operation, outcome.archive, outcome.position);
  if (outcome.beep) beep();
  if (!outcome.message.isEmpty()) ShowMessage(outcome.message, outcome.style, outcome.title);
  if (!outcome.focus.isEmpty()) window.setFocusTo(outcome.focus);
  if (outcome.closeWindow) window.unload();
}

} // namespace zenfo
