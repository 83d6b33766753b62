/*
 * Turns a programming fault into a fatal stop or a critical log entry, by one shared switch whose
 * starting value follows NDEBUG.
 */
#include "common/forms/framework_faults.h"

#include <QtGlobal>

namespace zenfo {

namespace {
#ifdef NDEBUG
bool strictChecks = false;
#else
bool strictChecks = true;
#endif
} // namespace

void frameworkFault(const QString& message) {
  // qFatal() does not return, so the log line below is reached only with strict checks off.
  if (strictChecks) qFatal("%s", qPrintable(message));
  qCritical("%s", qPrintable(message));
}

void setStrictFrameworkChecks(bool strict) { strictChecks = strict; }
bool strictFrameworkChecks() { return strictChecks; }

} // namespace zenfo
