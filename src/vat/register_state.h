// The state of a VAT register in the counters file "pr": the last progressive number printed
// definitively and the month of that print ("01" to "12"), under "regiv1" (sales), "regiv2" (the
// separate sectional sales register) or "regia1" (purchases).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace zenfo {

inline constexpr std::string_view SalesRegisterCounter = "regiv1";
inline constexpr std::string_view SectionalSalesRegisterCounter = "regiv2";
inline constexpr std::string_view PurchaseRegisterCounter = "regia1";
// The last protocol of the purchase register, corrected by hand in the progressive counters.
inline constexpr std::string_view PurchaseProtocolCounter = "prot1";

struct RegisterState {
  int32_t lastNumber = 0;
  QString month;  // "01" to "12"; empty before any definitive print
};

// Reads the state; a failed read is reported (operation 5, archive 4) at `position` unless the
// position is 0. Nothing on failure.
[[nodiscard]] std::optional<RegisterState> readRegisterState(std::string_view counter, int16_t position);

enum class StoreResult { Stored, GaveUpWaiting, WriteFailed };

// Writes the state as one record under the counter's lock, read again once the lock is granted,
// then flushes "pr". Another workstation's definitive print of the same register waits for the
// lock, so each state stored is a whole one. A failed write is reported (operation 4, archive
// 4) at `writePosition`; then, and when the operator gives up waiting for the lock, the counter
// is as it was.
StoreResult storeRegisterState(std::string_view counter, const RegisterState& state, int16_t writePosition);

// The same for a counter's number alone, its text kept as stored: read again under the lock
// (reported at `readPosition`), written as one record, flushed.
StoreResult storeCounterValue(std::string_view counter, int32_t value, int16_t readPosition, int16_t writePosition);

} // namespace zenfo
