/*
 * Gives each due date a lock name and passes its locking and unlocking through one shared nest, so
 * that holders nested in this program meet on the same name.
 */
#include "common/due_date_lock.h"

#include "common/record_lock_wait.h"

namespace zenfo {

namespace {

NestedRecordLocks dueDateLocks;

// The file's prefix keeps equal keys of the two books apart.
std::string lockName(const Table<DueDateRecord>& dues, const QString& key) {
  return std::string(dues.file().prefix) + ' ' + key.toStdString();
}

} // namespace

LockWait lockDueDate(const Table<DueDateRecord>& dues, const QString& key) {
  return dueDateLocks.lock(lockName(dues, key), dues.handle(), [&] { return dues.lock(key); },
                           QStringLiteral("La scadenza ") + key);
}

// Released on the handle the nest passes back, which may differ from that of `dues` when an outer
// holder locked first.
void unlockDueDate(const Table<DueDateRecord>& dues, const QString& key) {
  dueDateLocks.unlock(lockName(dues, key), [&](int32_t handle) { Table<DueDateRecord>(dues.file(), handle).release(key); });
}

} // namespace zenfo
