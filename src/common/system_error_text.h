// What a system call's error number means, said in Italian for the operator: the system's own
// texts follow the system's language, which is not the program's.
#pragma once

#include <QString>

namespace zenfo {

// The error `error` (an errno value) as a short Italian phrase, without a final stop.
QString systemErrorText(int error);

} // namespace zenfo
