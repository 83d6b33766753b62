// The names a list or print shows beside its lines (a party's, an account's), each read once by
// its record's key while the list or print runs; or, for one that needs more of the record than
// its name (an export's fiscal code, a label's address), whatever `Take` makes of the record.
//
// A key the file does not hold gives a blank (Take's value-initialised result), as a party
// deleted since its lines were written. A read that fails is no blank: it is reported as a read
// at the caller's position and the cache gives nothing from then on, so the list, print or file
// ends and shows nothing rather than lines under names it could not read.
#pragma once

#include "common/archive_errors.h"
#include "common/records/table.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

namespace zenfo {

// `Take` is a member of R (the name field) or a function of a const R&.
template <typename R, auto Take>
class NameCache {
 public:
  using Value = std::remove_cvref_t<std::invoke_result_t<decltype(Take), const R&>>;

  NameCache(const Table<R>& table, int16_t position) : table_(table), position_(position) {}

  // The value under `key`: blank when the file lacks the key; nothing once a read failed.
  [[nodiscard]] std::optional<Value> operator()(const QString& key) {
    if (status_ != isam::Ok) return std::nullopt;
    if (const auto known = values_.constFind(key); known != values_.constEnd()) return *known;
    const Read<R> read = table_.find(key);
    if (read.status() == isam::NotFound) return *values_.insert(key, Value{});
    if (!readFinished(read.status(), table_.archive(), position_)) {
      status_ = read.status();
      return std::nullopt;
    }
    return *values_.insert(key, std::invoke(Take, read.record()));
  }

  // The status of the read that failed (reported), 0 while none has.
  isam::Status status() const { return status_; }
  bool failed() const { return status_ != isam::Ok; }

 private:
  Table<R> table_;
  int16_t position_;
  isam::Status status_ = isam::Ok;
  QHash<QString, Value> values_;
};

} // namespace zenfo
