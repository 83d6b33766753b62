// The accounting progressive counters as PROGRES shows them: the last purchase protocol, and the
// months last printed definitively in the purchase and sales registers.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace zenfo {

struct ProgressiveCounters {
  std::optional<int32_t> lastProtocol;  // none when "prot1" cannot be read
  QString purchaseMonthName;            // "regia1"'s month, empty when none or unreadable
  QString salesMonthName;               // "regiv1"'s
};

// Each read reported at its position (1377, 1386, 1395).
ProgressiveCounters readProgressiveCounters();

// The protocol typed in the field: digits with an optional decimal part, rounded to the whole
// number, a half going to the even one (12,5 -> 12, 13,5 -> 14). Empty counts as 0. Nothing for a
// text that is no such number.
[[nodiscard]] std::optional<int32_t> typedProtocol(const QString& text);

// The month name of a register's month text ("03" -> "Marzo"); empty for "", "00" and beyond 12.
QString registerMonthName(const QString& monthText);

} // namespace zenfo
