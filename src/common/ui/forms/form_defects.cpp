#include "common/ui/forms/form_defects.h"

#include "common/ui/forms/form.h"
#include "common/forms/framework_faults.h"
#include "common/message.h"
#include "platform/seam.h"


namespace zenfo {

namespace {

// The same switch as every other framework check decides whether a defect stops the program;
// a release build tells the operator instead of only logging, since the window goes on without it.
void defaultHandler(const QString& defect) {
  if (strictFrameworkChecks())
    frameworkFault(defect);
  else
    ShowMessage(defect, 16, QStringLiteral("Errore"));
}

Seam<FormDefectHandler> formDefectsHandler;

} // namespace

void reportFormDefect(const Form& form, const QString& what) {
  const QString defect = QStringLiteral("Finestra %1: %2").arg(form.name(), what);
  if (formDefectsHandler)
    formDefectsHandler.get()(defect);
  else
    defaultHandler(defect);
}

FormDefectHandler setFormDefectHandler(FormDefectHandler replacement) {
  return formDefectsHandler.set(std::move(replacement));
}

} // namespace zenfo
