// What an operation that works on several files holds while it works: the locks of its
// counters, the locks of the records and due dates it rewrites, the data files it opened for
// itself, and the engine unit over the files it writes. Everything is given back on every way
// out: an unfinished unit is rolled back first, then the rest goes in the reverse order it was
// taken (a lock before the file it sits on, a file before the counters locked ahead of it). Only
// commit() keeps the unit's writes.
//
//   WorkSession session;
//   if (!session.lockCounter("mcc")) return Outcome::failure();
//   // "cx" on a handle of the session's own; "sd" shared, opened unless open and left as found.
//   const WorkSession::File<BankMovementRecord> movements = session.openFile<BankMovementRecord>("cx", 1318, 1318);
//   if (!movements.ok() || !session.useShared<CustomerDues>()) return Outcome::failure();
//   const Table<DueDateRecord> dues = workingContext().table<CustomerDues>();
//   if (const LockWait locked = session.lockDueDates(dues, paidKeys); !locked) return failure(locked.status);
//   if (const LockWait locked = session.lockRecord<BankAccountRecord>("cc", account, what, 1318); !locked)
//     return failure(locked.status);
//   if (!session.begin(movements.table, dues)) return failure(session.status());
//   ...                               // an early return or a throw rolls everything back
//   return commitMade(session.commit(), OpWrite, archive, position) ? done : failed;
//
// A file of another year's folder opens the same way by its name (openFile(prefix, fileName)),
// and a file whose close the operation must check before it ends is closed through close().
//
// Locks come first (counters, then records), then the unit: waiting for a lock may ask the
// operator, and no question is asked while a unit is open. A lock asked for once the session's
// own unit has begun is refused.
#pragma once

#include "common/counters.h"
#include "common/record_lock_wait.h"
#include "common/records/due_date_record.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenfo {

// The table of due-date book `book` in the working context, over its handle as it stands: it
// opens nothing and changes nothing, so an assertion may ask for it.
[[gnu::pure]] inline Table<DueDateRecord> dueBookTable(DueBook book) {
  const WorkingContext& context = workingContext();
  return book == DueBook::Customers ? context.tableAsOpen<CustomerDues>() : context.tableAsOpen<SupplierDues>();
}

class WorkSession {
 public:
  // A file the session opened on a handle of its own: the open's status, and the table over the
  // handle (0 when the open failed, so every call on it fails with the open's status).
  template <class R>
  struct File {
    Table<R> table;
    isam::Status status;
    bool ok() const { return table.handle() != 0; }
  };

  WorkSession() = default;
  ~WorkSession();
  WorkSession(const WorkSession&) = delete;
  WorkSession& operator=(const WorkSession&) = delete;

  // Locks a counter for the whole session (lockCounter's wait). Refused as lockCounter is, or
  // with 3 once the unit has begun.
  LockWait lockCounter(std::string_view counter);

  // Locks the record `key` of the working year's file of `prefix` on a handle of its own, so no
  // close elsewhere releases it; waits as every record lock does, `what` naming the record in
  // the question ("... è in uso su un'altra postazione. Riprovare?"). The locks nest within the
  // program: a session asking for a lock another session holds goes on under it, and the last
  // one to let go releases it. Let go while a unit (an outer session's) is still open, the lock
  // is kept until that unit ends: nobody may read a record the unit is still changing. Refused
  // with the failed open's status (reported at `openPosition`), the wait's (10 when the operator
  // gave up), or 3 once the session's unit has begun.
  template <class R>
  LockWait lockRecord(std::string_view prefix, const QString& key, const QString& what, int16_t openPosition) {
    const std::string p(prefix);
    return holdRecordLock(
        prefix, key, what, openPosition, [p](int32_t handle, const std::string& k) { return Table<R>(p, handle).lock(k); },
        [p](int32_t handle, const std::string& k) { Table<R>(p, handle).release(k); });
  }

  // Locks due dates of one book (lockDueDate) in key order, a key given twice once, held until
  // the session ends. Refused as lockDueDate is, the locks taken before it still held; or with 3
  // once the unit has begun. Several books are locked "sd" before "sf".
  LockWait lockDueDates(const Table<DueDateRecord>& dues, std::vector<QString> keys);

  // Opens the working year's file of `prefix` on a handle of the session's own, closed when the
  // session ends; a failed open is reported at `openPosition`, a failed close at
  // `closePosition`. With `makeMissing`, a file that is missing is made by it first (the optional
  // features' files) and any other failure of that first open is reported as the open's.
  template <class R>
  File<R> openFile(std::string_view prefix, int16_t openPosition, int16_t closePosition,
                   void (*makeMissing)() = nullptr) {
    int32_t handle = 0;
    const isam::Status status = openWorking(prefix, handle, openPosition, closePosition, makeMissing);
    return {Table<R>(prefix, handle, status), status};
  }
  // Opens `fileName`, a file of `prefix` in any folder and year (another year's, the year being
  // made), on a handle of the session's own, closed when the session ends. A failed open is not
  // reported; a failed close at the session's end is, at `closePosition`.
  template <class R>
  File<R> openFile(std::string_view prefix, const QString& fileName, int16_t closePosition) {
    int32_t handle = 0;
    const isam::Status status = openNamed(prefix, fileName, handle, closePosition);
    return {Table<R>(prefix, handle, status), status};
  }
  // Closes a file the session opened before the session ends, returning the close's status
  // (nothing reported); a table over any other handle is left alone (3).
  template <class R>
  isam::Status close(const Table<R>& table) {
    return closeOwn(table.handle());
  }

  // The shared file F of the working context, opened for the session when it is not open (as
  // its open procedure opens it) and closed again at the end; a file found open is used and left
  // open. False when it did not open (openStatus() says why); the session keeps the answer
  // (opened()), so a caller that asks for several files looks once at the end.
  template <class F>
  bool useShared() {
    WorkingContext& context = workingContext();
    if (context.isOpen<F>()) return true;
    const isam::Status status = context.open<F>();
    if (!context.isOpen<F>()) {
      openStatus_ = status;
      return opened_ = false;
    }
    taken_.push_back({[] { workingContext().close<F>(); }});
    return true;
  }
  // The due-date book `book` (CustomerDues or SupplierDues) as useShared takes it.
  bool useDueBook(DueBook book) {
    return book == DueBook::Customers ? useShared<CustomerDues>() : useShared<SupplierDues>();
  }
  // Whether every shared file the session asked for opened, and the status of the last open that
  // failed (0 while none did).
  bool opened() const { return opened_; }
  isam::Status openStatus() const { return openStatus_; }

  // Begins the engine unit over the tables' files. False (status() says why) when the engine
  // refused it. When another workstation has replaced shared files of the working context (a
  // restore, an index rebuild) nothing begins: the files are opened again as they are now and
  // the status is isam::Replaced, for the operation, whose tables and reads belong to the old
  // files, to stop and say so.
  template <typename... Tables>
  [[nodiscard]] bool begin(const Tables&... tables) {
    if (workingContext().reopenReplacedFiles()) {
      replaced_ = true;
      return false;
    }
    unit_.emplace(tables...);
    if (unit_->status() == isam::Replaced) workingContext().reopenReplacedFiles();
    return unit_->ok();
  }
  isam::Status status() const {
    if (replaced_) return isam::Replaced;
    return unit_ ? unit_->status() : isam::Status(isam::Ok);
  }

  // Ends the unit, keeping its writes: 0 when all of it is written, otherwise none is.
  [[nodiscard]] isam::Status commit();

 private:
  using LockCall = std::function<isam::Status(int32_t handle, const std::string& key)>;
  using UnlockCall = std::function<void(int32_t handle, const std::string& key)>;
  LockWait holdRecordLock(std::string_view prefix, const QString& key, const QString& what, int16_t openPosition,
                          LockCall lock, UnlockCall unlock);
  isam::Status openWorking(std::string_view prefix, int32_t& handle, int16_t openPosition, int16_t closePosition,
                      void (*makeMissing)());
  isam::Status openNamed(std::string_view prefix, const QString& fileName, int32_t& handle,
                                  int16_t closePosition);
  // Has the session close `handle` (0: nothing) when it ends, reporting a failed close.
  void closeAtEnd(std::string_view prefix, int32_t handle, int16_t closePosition);
  isam::Status closeOwn(int32_t handle);

  // What the session gives back, in the order it was taken; `handle` names a file it opened on
  // a handle of its own.
  struct Taken {
    std::function<void()> giveBack;
    int32_t handle = 0;
  };

  bool opened_ = true;
  bool replaced_ = false;
  isam::Status openStatus_ = isam::Ok;
  std::optional<TableUnit> unit_;
  std::vector<Taken> taken_;
};

} // namespace zenfo
