// Readers and writers taking turns over rollback-journal locks. SQLite's own busy wait sleeps
// longer and longer; a reader retrying every 100 ms almost never lands in the short moment
// between two transactions of a writer that never pauses, and can wait for seconds. Here a
// waiting connection retries at short, capped intervals and says that it waits (a shared lock on
// the gate byte of the map file); a writer checks the gate before each transaction and, while
// somebody waits, holds back for a moment so the waiting connection gets its turn. Record locks
// take turns the same way (record_locks.cpp).
#include "isam/internal.h"
#include "platform/seam.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace isam::detail {

namespace {

using mapfile::kGateByte;

// How long a connection waits for another's lock before its call gives up (status 7).
zenfo::Seam<int64_t> busyTimeoutMs{20000};

std::atomic<int64_t> waitsBegun{0};

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int onBusy(void* arg, int count) {
  auto* gate = static_cast<ReaderGate*>(arg);
  const int64_t now = nowMs();
  if (count == 0) {
    gate->busySince = now;
    ++waitsBegun;
  }
  if (now - gate->busySince > busyTimeoutMs.get()) return 0;
  if (gate->fd >= 0 && !gate->waiting) gate->waiting = lockMapByte(gate->fd, kGateByte, F_RDLCK);
  // 0.25 ms doubling every eight tries up to 4 ms: short enough to land between two transactions
  // of a busy writer, long enough not to spin.
  const int shift = count / 8 < 4 ? count / 8 : 4;
  ::usleep(static_cast<useconds_t>(250 << shift));
  return 1;
}

} // namespace

void installBusyHandler(sqlite3* db, ReaderGate* gate) { sqlite3_busy_handler(db, onBusy, gate); }

namespace {

struct flock oneByte(off_t offset, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = 1;
  return fl;
}

} // namespace

bool lockMapByte(int fd, off_t offset, short type) {
  struct flock fl = oneByte(offset, type);
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void unlockMapByte(int fd, off_t offset) {
  struct flock fl = oneByte(offset, F_UNLCK);
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

bool mapByteLockedElsewhere(int fd, off_t offset, short type) {
  struct flock fl = oneByte(offset, type);
  return fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

void holdBackWhile(const std::function<bool()>& waiting, int64_t limitMs) {
  if (!waiting()) return;
  ++waitsBegun;
  const int64_t start = nowMs();
  do ::usleep(200);
  while (waiting() && nowMs() - start <= limitMs);
}

int64_t waitsSoFar() { return waitsBegun.load(); }

int64_t setBusyTimeoutForTests(int64_t ms) { return busyTimeoutMs.set(ms); }

bool readersWaiting(int fd) { return mapByteLockedElsewhere(fd, kGateByte, F_WRLCK); }

void yieldToWaitingReaders(int fd) {
  if (fd < 0) return;
  holdBackWhile([fd] { return readersWaiting(fd); });
}

WaitMarkRelease::~WaitMarkRelease() {
  if (!gate.waiting) return;
  unlockMapByte(gate.fd, kGateByte);
  gate.waiting = false;
}

} // namespace isam::detail
