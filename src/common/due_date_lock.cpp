#include "common/due_date_lock.h"

#include "common/record_lock_wait.h"

#include <algorithm>

namespace zenfo {

namespace {

NestedRecordLocks dueDateLocks;

std::string lockName(const Table<DueDateRecord>& dues, const QString& key) {
  return std::string(dues.file().prefix) + ' ' + key.toStdString();
}

} // namespace

LockWait lockDueDate(const Table<DueDateRecord>& dues, const QString& key) {
  return dueDateLocks.lock(lockName(dues, key), dues.handle(), [&] { return dues.lock(key); },
                           QStringLiteral("La scadenza ") + key);
}

void unlockDueDate(const Table<DueDateRecord>& dues, const QString& key) {
  dueDateLocks.unlock(lockName(dues, key), [&](int32_t handle) { Table<DueDateRecord>(dues.file(), handle).unlock(key); });
}

LockWait DueDateLocks::lock(std::vector<QString> keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const QString& key : keys) {
    if (const LockWait locked = lockDueDate(dues_, key); !locked) return locked;
    held_.push_back(key);
  }
  return {};
}

DueDateLocks::~DueDateLocks() {
  for (auto key = held_.rbegin(); key != held_.rend(); ++key) unlockDueDate(dues_, *key);
}

} // namespace zenfo
