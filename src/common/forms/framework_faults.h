// Mistakes in how a window or a registration is written (a control name that is in no table, a
// window registered twice) are a programmer's, never an operator's: in tests and debug builds
// they stop the program at once with a message naming what was wrong, so the test that builds
// the window fails where the mistake is; a release build logs the message and the caller
// refuses the request, leaving the program as it was.
#pragma once

#include <QString>

namespace zenfo {

// Stops the program (strict checks) or logs `message` as critical and returns.
void frameworkFault(const QString& message);

// On in debug builds; the test programs turn it on for release builds too.
void setStrictFrameworkChecks(bool strict);
bool strictFrameworkChecks();

} // namespace zenfo
