// Lets GoogleTest print Qt values and amounts readably in failure messages.
#pragma once

#include "common/currency.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

// Overloads of PrintTo, which GoogleTest finds by argument-dependent lookup, so each stands in its
// type's namespace: the Qt ones globally, Currency's in zenfo. A QRect 30 wide and 20 high at (5,
// 7) prints as 30x20+5+7.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.width() << 'x' << r.height() << '+' << r.x() << '+' << r.y();
}

namespace zenfo {
inline void PrintTo(const Currency& value, std::ostream* os) { *os << value.toString().toStdString(); }
} // namespace zenfo
