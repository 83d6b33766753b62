#include "common/forms/form_defects.h"

#include "common/forms/form.h"
#include "common/message.h"
#include "platform/seam.h"

#include <QtGlobal>

namespace zenfo {

namespace {

void defaultHandler(const QString& defect) {
#ifndef NDEBUG
  qFatal("%s", qPrintable(defect));
#else
  ShowMessage(defect, 16, QStringLiteral("Errore"));
#endif
}

Seam<FormDefectHandler> handler;

} // namespace

void reportFormDefect(const Form& form, const QString& what) {
  const QString defect = QStringLiteral("Finestra %1: %2").arg(form.name(), what);
  if (handler)
    handler.get()(defect);
  else
    defaultHandler(defect);
}

FormDefectHandler setFormDefectHandler(FormDefectHandler replacement) {
  return handler.set(std::move(replacement));
}

} // namespace zenfo
