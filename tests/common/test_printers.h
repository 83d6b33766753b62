// Readable failure output for the Qt and money types the tests compare.
#pragma once

#include "common/currency.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace zenfo {
inline void PrintTo(const Currency& value, std::ostream* os) { *os << value.toString().toStdString(); }
} // namespace zenfo
