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

bool lockDueDate(const Table<DueDateRecord>& dues, const QString& key) {
  return dueDateLocks.lock(lockName(dues, key), dues.handle(), [&] { return dues.lock(key); },
                           QStringLiteral("La scadenza ") + key);
}

void unlockDueDate(const Table<DueDateRecord>& dues, const QString& key) {
  dueDateLocks.unlock(lockName(dues, key), [&](int32_t handle) { Table<DueDateRecord>(dues.file(), handle).unlock(key); });
}

bool DueDateLocks::lock(std::vector<QString> keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const QString& key : keys) {
    if (!lockDueDate(dues_, key)) return false;
    held_.push_back(key);
  }
  return true;
}

DueDateLocks::~DueDateLocks() {
  for (auto key = held_.rbegin(); key != held_.rend(); ++key) unlockDueDate(dues_, *key);
}

} // namespace zenfo
