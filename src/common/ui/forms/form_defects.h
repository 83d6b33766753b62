// A window built wrong: a binding to a control the window does not have, or to a control of the
// wrong kind. Such a defect is found as the window is built, never left to do nothing silently.
// Where framework checks are strict (debug builds, the test programs) it stops at once, as the
// other framework faults do; otherwise the operator is told which window and which control,
// and the window goes on without that binding. Tests install a handler that fails the test.
#pragma once

#include <QString>
#include <functional>

namespace zenfo {

class Form;

using FormDefectHandler = std::function<void(const QString& defect)>;

// `what` names the control and the fault; the window's name is put before it.
void reportFormDefect(const Form& form, const QString& what);

// Replaces the handler; returns the one in place. An empty handler puts the default back.
FormDefectHandler setFormDefectHandler(FormDefectHandler handler);

} // namespace zenfo
