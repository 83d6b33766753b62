// The calculator of the toolbar: the first desktop calculator installed among the usual ones,
// started as a program of its own that the caller does not follow further.
#pragma once

#include <QString>
#include <QStringList>

namespace zenfo {

// The calculators looked for, in order of preference.
const QStringList& calculatorPrograms();

// The full path of the first of calculatorPrograms() found on PATH; empty when none is.
QString findCalculator();

// Starts the calculator found by findCalculator() detached, without a shell and without
// arguments. False when none is installed or it cannot be started.
[[nodiscard]] bool startCalculator();

} // namespace zenfo
