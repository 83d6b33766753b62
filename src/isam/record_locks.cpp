// Record locks, and waits for them that end at the holder's next release. A lock is one byte of
// the map file, locked through the handle's own open file description, so two handles conflict
// even inside one process and a dead process's locks go with it. A lock nobody waits for is
// taken or refused at once.
//
// Waiting fairly: a wait is retried after short pauses, and a holder that lets go and locks again
// within microseconds would otherwise win almost every time. So a handle refused a lock marks
// that it waits (a shared lock on a second byte that belongs to the same key, far above the lock
// bytes), and a handle about to take a free lock that somebody has marked lets the waiting one in
// first: it holds back until the waiter has the lock (and is refused itself, marking its own
// wait), the mark is gone, or a moment has passed. A handle that is itself waiting does not hold
// back, so two waiters never stand aside for each other. Marks, like locks, go with the handle.
#include "isam/internal.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>

namespace isam::detail {

namespace {

// The map file's first bytes guard rewriting it and the readers' gate; lock bytes start above
// them, and each lock's wait mark lies this far above its lock byte.
constexpr off_t kFirstLockByte = 4096;
constexpr off_t kLockBytes = off_t{1} << 40;

off_t lockByte(const std::string& key) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return kFirstLockByte + static_cast<off_t>(h % static_cast<uint64_t>(kLockBytes));
}

off_t waitByte(off_t lock) { return lock + kLockBytes; }

} // namespace

int16_t RecordLocks::lock(int fd, const std::string& key) {
  const off_t at = lockByte(key);
  if (held_.count(at)) return Ok;
  if (!waiting_.count(at))
    holdBackWhile([&] {
      return mapByteLockedElsewhere(fd, waitByte(at), F_WRLCK) && !mapByteLockedElsewhere(fd, at, F_WRLCK);
    });
  if (lockMapByte(fd, at, F_WRLCK)) {
    held_.insert(at);
    stopWaiting(fd, at);
    return Ok;
  }
  if (errno != EAGAIN && errno != EACCES) return IoError;
  if (!waiting_.count(at) && lockMapByte(fd, waitByte(at), F_RDLCK)) waiting_.insert(at);
  return Locked;
}

int16_t RecordLocks::unlock(int fd, const std::string& key) {
  const off_t at = lockByte(key);
  stopWaiting(fd, at);
  if (!lockMapByte(fd, at, F_UNLCK)) return IoError;
  held_.erase(at);
  return Ok;
}

void RecordLocks::withdrawWaits(int fd) {
  for (off_t at : waiting_) lockMapByte(fd, waitByte(at), F_UNLCK);
  waiting_.clear();
}

void RecordLocks::stopWaiting(int fd, off_t at) {
  if (waiting_.erase(at)) lockMapByte(fd, waitByte(at), F_UNLCK);
}

} // namespace isam::detail
