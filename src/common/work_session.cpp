/*
 * A lock or file a session takes adds a step to taken_ that gives it back; the destructor ends the
 * unit and then runs those steps backwards. Record locks are shared between sessions through
 * heldRecords, which counts the holds on a file and key, so a nested session joins a lock instead
 * of waiting for it. The lock methods refuse while unit_ is set, so they come before begin().
 */
#include "common/work_session.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/due_date_lock.h"
#include "common/file_set.h"
#include "common/records/data_files.h"
#include "common/records/file_table.h"

#include <algorithm>
#include <map>

namespace zenfo {

namespace {

// The record locks the sessions hold, by file and key: each sits on a handle of its own, open
// until the last session holding it lets go.
struct HeldRecord {
  int32_t handle;
  // Counts holds, not sessions: one session locking the same record twice holds it twice and lets
  // go twice.
  int depth;
  std::function<void(int32_t handle)> unlock;
  // The file's prefix and the position its open reports at, where a failed close is reported too.
  std::string prefix;
  int16_t position;
};
std::map<std::string, HeldRecord, std::less<>> heldRecords;

void releaseRecord(const std::string& name) {
  auto held = heldRecords.find(name);
  // At depth 2 the first release leaves 1 and stops here; the second reaches 0 and unlocks.
  if (held == heldRecords.end() || --held->second.depth > 0) return;
  int32_t handle = held->second.handle;
  const std::function<void(int32_t)> unlock = std::move(held->second.unlock);
  const std::string prefix = std::move(held->second.prefix);
  const int16_t position = held->second.position;
  // What the unlock and the close need is taken out above, since erasing destroys the entry.
  heldRecords.erase(held);
  unlock(handle);
  closeDataFile(prefix, handle, position);
}

constexpr isam::StatusCode RefusedInUnit = isam::BadArgument;

} // namespace

WorkSession::~WorkSession() {
  unit_.reset();
  for (auto taken = taken_.rbegin(); taken != taken_.rend(); ++taken) taken->giveBack();
}

LockWait WorkSession::lockCounter(std::string_view counter) {
  if (unit_) return {RefusedInUnit};
  const LockWait locked = zenfo::lockCounter(counter);
  if (locked) taken_.push_back({[name = std::string(counter)] { unlockCounter(name); }});
  return locked;
}

LockWait WorkSession::holdRecordLock(std::string_view prefix, const QString& key, const QString& what,
                                     int16_t openPosition, LockCall lock, UnlockCall unlock) {
  if (unit_) return {RefusedInUnit};
  std::string name = std::string(prefix) + ' ' + key.toStdString();
  if (auto held = heldRecords.find(name); held != heldRecords.end()) {
    ++held->second.depth;
  } else {
    int32_t handle = 0;
    const isam::Status opened = openDataFile(prefix, handle, openPosition);
    // The handle decides, so an open that answers Ok without one is still refused, as BadHandle.
    if (handle == 0) return {opened != isam::Ok ? opened : isam::Status(isam::BadHandle)};
    const std::string lockKey = key.toStdString();
    const LockWait locked = waitForLock([&] { return lock(handle, lockKey); }, what);
    if (!locked) {
      // No step in taken_ covers this handle yet, so it is closed here.
      closeDataFile(prefix, handle, openPosition);
      return locked;
    }
    heldRecords.emplace(name, HeldRecord{handle, 1, [unlock, lockKey](int32_t h) { unlock(h, lockKey); },
                                         std::string(prefix), openPosition});
  }
  taken_.push_back({[name = std::move(name)] {
    // The session's own unit has ended by now: an open one is a caller's, still writing.
    if (isam::inUnit())
      isam::atUnitEnd([name](bool) { releaseRecord(name); });
    else
      releaseRecord(name);
  }});
  return {};
}

LockWait WorkSession::lockDueDates(const Table<DueDateRecord>& dues, std::vector<QString> keys) {
  if (unit_) return {RefusedInUnit};
  // One fixed order keeps two sessions from each waiting for a key the other holds: B, A, B is
  // locked as A, then B.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const QString& key : keys) {
    if (const LockWait locked = lockDueDate(dues, key); !locked) return locked;
    taken_.push_back({[dues, key] { unlockDueDate(dues, key); }});
  }
  return {};
}

isam::Status WorkSession::openWorking(std::string_view prefix, int32_t& handle, int16_t openPosition,
                                 int16_t closePosition, void (*makeMissing)()) {
  // Without makeMissing this value stands, so the open below runs; with it, a first open that
  // succeeds or fails otherwise is not repeated.
  isam::Status status = isam::FileMissing;
  if (makeMissing) {
    // Making sure of the file costs several opens: only a missing file is made.
    status = datafiles::open(dataFileName(prefix), handle);
    if (status == isam::FileMissing)
      makeMissing();
    else
      ReportArchiveError(status, OpOpen, int16_t(findDataFile(prefix)->archiveCode), openPosition);
  }
  if (status == isam::FileMissing) status = openDataFile(prefix, handle, openPosition);
  closeAtEnd(prefix, handle, closePosition);
  return status;
}

isam::Status WorkSession::openNamed(std::string_view prefix, const QString& fileName, int32_t& handle,
                               int16_t closePosition) {
  const isam::Status status = datafiles::open(fileName, handle);
  closeAtEnd(prefix, handle, closePosition);
  return status;
}

void WorkSession::closeAtEnd(std::string_view prefix, int32_t handle, int16_t closePosition) {
  if (handle != 0)
    taken_.push_back(
        {[p = std::string(prefix), handle, closePosition]() mutable { closeDataFile(p, handle, closePosition); }, handle});
}

isam::Status WorkSession::closeOwn(int32_t handle) {
  // Locks and shared files are listed with handle 0, so a 0 must match nothing.
  auto own = std::find_if(taken_.begin(), taken_.end(),
                          [handle](const Taken& t) { return handle != 0 && t.handle == handle; });
  if (own == taken_.end()) return isam::BadArgument;
  // Taken off the list before the close, or the destructor would close the handle again.
  taken_.erase(own);
  return datafiles::close(handle);
}

isam::Status WorkSession::commit() {
  if (!unit_) return isam::BadArgument;
  // unit_ stays set afterwards, so the session takes no more locks even once committed.
  return unit_->commit();
}

} // namespace zenfo
