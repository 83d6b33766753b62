// The names a list or print shows beside its lines (a party's, an account's), each read once by
// its record's key while the list or print runs.
//
// A key the file does not hold has a blank name, as a party deleted since its lines were
// written. A read that fails is no blank name: it is reported as a read at the caller's position
// and the cache gives nothing from then on, so the list or print ends and shows nothing rather
// than lines under names it could not read.
#pragma once

#include "common/archive_errors.h"
#include "common/records/table.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace zenfo {

template <typename R, auto Name>
class NameCache {
 public:
  NameCache(const Table<R>& table, int16_t position) : table_(table), position_(position) {}

  // The name under `key`: blank when the file lacks the key; nothing once a read failed.
  std::optional<QString> operator()(const QString& key) {
    if (status_ != isam::Ok) return std::nullopt;
    if (const auto known = names_.constFind(key); known != names_.constEnd()) return *known;
    const Read<R> read = table_.find(key);
    if (read.status == isam::NotFound) return *names_.insert(key, QString());
    if (!readFinished(read.status, table_.archive(), position_)) {
      status_ = read.status;
      return std::nullopt;
    }
    return *names_.insert(key, read.record().*Name);
  }

  // The status of the read that failed (reported), 0 while none has.
  int16_t status() const { return status_; }
  bool failed() const { return status_ != isam::Ok; }

 private:
  Table<R> table_;
  int16_t position_;
  int16_t status_ = isam::Ok;
  QHash<QString, QString> names_;
};

} // namespace zenfo
