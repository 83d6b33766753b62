// What an operation that writes several files holds while it works: the locks of its counters,
// the locks of the records it rewrites, the data files it opened for itself, and the engine
// unit over the files it writes. Everything is given back on every way out, in the reverse
// order it was taken: an unfinished unit is rolled back, the files the session opened are
// closed, the record locks and then the counters' locks are let go. Only commit() keeps the
// unit's writes.
//
//   WorkSession session;
//   if (!session.lockCounter("iv")) return Outcome::failure();
//   session.open(OpenSalesJournalFile, CloseSalesJournalFile, SalesJournalFile);
//   if (!session.opened()) return Outcome::failure();
//   const Table<SalesJournalRecord> journal = workingContext().table<SalesJournalRecord>();
//   if (!session.begin(journal, counters)) return reportedFailure(...);
//   ...                               // an early return or a throw rolls everything back
//   return session.commit() == isam::Ok ? done : failed;
//
// Locks come first (counters, then records), then the unit: waiting for a lock may ask the
// operator, and no question is asked while a unit is open. A lock asked for inside the unit is
// refused.
#pragma once

#include "common/counters.h"
#include "common/records/table.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenfo {

class WorkSession {
 public:
  WorkSession() = default;
  ~WorkSession();
  WorkSession(const WorkSession&) = delete;
  WorkSession& operator=(const WorkSession&) = delete;

  // Locks a counter for the whole session (lockCounter's wait). False when the operator gave up
  // or the unit has begun.
  bool lockCounter(std::string_view counter);

  // Locks the record `key` of the working year's file of `prefix` on a handle of the session's
  // own, so no close elsewhere releases it; waits as every record lock does, `what` naming the
  // record in the question. A failed open is reported at `openPosition`. False when the operator
  // gave up, the file would not open or the unit has begun.
  template <class R>
  bool lockRecord(std::string_view prefix, const QString& key, const QString& what, int16_t openPosition) {
    int32_t handle = 0;
    if (unit_ || !openOwnHandle(prefix, handle, openPosition)) return false;
    const Table<R> table(prefix, handle);
    return holdLock(handle, key, what, [table](const std::string& k) { return table.lock(k); },
                    [table](const std::string& k) { table.unlock(k); });
  }

  // Opens a data file through its open procedure for the session and closes it through its close
  // procedure when the session ends. opened() tells whether every file the session opened is
  // open.
  bool open(void (*openFile)(), void (*closeFile)(), const int32_t& handle);
  bool opened() const { return opened_; }

  // Begins the engine unit over the tables' files. False (status() says why) when the engine
  // refused it.
  template <typename... Tables>
  bool begin(const Tables&... tables) {
    unit_.emplace(tables...);
    return unit_->ok();
  }
  int16_t status() const { return unit_ ? unit_->status() : int16_t(isam::Ok); }

  // Ends the unit, keeping its writes: 0 when all of them are written, otherwise none is.
  int16_t commit();

 private:
  static bool openOwnHandle(std::string_view prefix, int32_t& handle, int16_t openPosition);
  bool holdLock(int32_t& handle, const QString& key, const QString& what,
                const std::function<int16_t(const std::string&)>& lock,
                const std::function<void(const std::string&)>& unlock);

  bool opened_ = true;
  std::optional<TableUnit> unit_;
  std::vector<void (*)()> closes_;
  std::vector<std::function<void()>> releases_; // the locks, in the order they were taken
};

} // namespace zenfo
