// A file or folder named in a message: in double quotes, with the platform's separators.
#pragma once

#include <QDir>
#include <QString>

namespace zenfo {

inline QString quotedName(const QString& name) { return u'"' + QDir::toNativeSeparators(name) + u'"'; }

} // namespace zenfo
