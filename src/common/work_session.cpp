#include "common/work_session.h"

#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/file_set.h"
#include "common/record_lock_wait.h"
#include "common/records/data_files.h"

namespace zenfo {

WorkSession::~WorkSession() {
  unit_.reset();
  for (auto close = closes_.rbegin(); close != closes_.rend(); ++close) (*close)();
  for (auto release = releases_.rbegin(); release != releases_.rend(); ++release) (*release)();
}

bool WorkSession::lockCounter(std::string_view counter) {
  if (unit_ || !zenfo::lockCounter(counter)) return false;
  releases_.push_back([name = std::string(counter)] { unlockCounter(name); });
  return true;
}

bool WorkSession::open(void (*openFile)(), void (*closeFile)(), const int32_t& handle) {
  openFile();
  closes_.push_back(closeFile);
  opened_ = opened_ && handle != 0;
  return handle != 0;
}

bool WorkSession::openOwnHandle(std::string_view prefix, int32_t& handle, int16_t openPosition) {
  openDataFile(prefix, handle, openPosition);
  return handle != 0;
}

bool WorkSession::holdLock(int32_t& handle, const QString& key, const QString& what,
                           const std::function<int16_t(const std::string&)>& lock,
                           const std::function<void(const std::string&)>& unlock) {
  const std::string name = key.toStdString();
  if (!waitForLock([&] { return lock(name); }, what)) {
    datafiles::close(handle);
    return false;
  }
  releases_.push_back([handle, name, unlock]() mutable {
    unlock(name);
    datafiles::close(handle);
  });
  return true;
}

int16_t WorkSession::commit() {
  if (!unit_) return isam::BadArgument;
  return unit_->commit();
}

} // namespace zenfo
