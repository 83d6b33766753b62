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

void FrameworkFault(const QString& message) {
  if (strictChecks) qFatal("%s", qPrintable(message));
  qCritical("%s", qPrintable(message));
}

void SetStrictFrameworkChecks(bool strict) { strictChecks = strict; }
bool StrictFrameworkChecks() { return strictChecks; }

} // namespace zenfo
