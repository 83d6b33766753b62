/*
 * Passes a defect in a form, labelled with the form's name, to one replaceable handler. With none
 * installed, a debug build stops the program and a release build shows a box.
 */
#include "common/forms/form_defects.h"

#include "common/forms/form.h"
#include "common/message.h"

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

FormDefectHandler& handler() {
  static FormDefectHandler current;
  return current;
}

} // namespace

void reportFormDefect(const Form& form, const QString& what) {
  const QString defect = QStringLiteral("Finestra %1: %2").arg(form.name(), what);
  if (handler())
    handler()(defect);
  else
    defaultHandler(defect);
}

// Returns the earlier handler so the caller can put it back; an empty replacement brings back the
// default behaviour.
FormDefectHandler setFormDefectHandler(FormDefectHandler replacement) {
  FormDefectHandler previous = std::move(handler());
  handler() = std::move(replacement);
  return previous;
}

} // namespace zenfo
