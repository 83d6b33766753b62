// Record locks, and waits for them served in order. A lock is one byte of the map file, locked
// through the handle's own open file description, so two handles conflict even inside one
// process and a dead process's locks go with it.
//
// Waiting in turn: a wait is retried after short pauses, and a holder that lets go and locks
// again within microseconds would otherwise win almost every time; blocking fcntl locks are no
// help, as the kernel wakes every waiter at a release and lets them race. So those refused a
// lock stand in line for it. Each lock has a ring of places, one byte each, far above the lock
// bytes; a handle joins the line by locking the place after the last one taken, and those ahead
// of it are the places taken in the half ring before its own (a query of the kernel for a range
// of bytes). Whoever is about to take the lock while others stand in line joins the line first,
// behind them, and holds back while a place before its own is taken and the lock is free, so
// the first in line takes it; then it tries, and stays in line if refused. A holder locking
// again within microseconds so finds the waiter ahead of it, and the waiter, once served, finds
// the former holder behind it.
//
// The one gap left is the former holder's own way back: between letting go and standing in line
// again it may lose its processor for a while, and the one served meanwhile would find nobody
// waiting and lock again and again. So a handle that was served from the line and asks again
// while nobody waits stands in line for a few milliseconds first, holding its place shared: a
// shared place is passed by (another asking takes the lock at once) but keeps the order. Any
// other lock nobody waits for is taken or refused at once.
//
// Holding back lasts a moment at most, so one that stands in line without ever trying again
// delays the others but never stops them. Places are locks: a handle leaves the line when it
// gets the lock, lets go of it, withdraws its waits or closes, and the kernel clears the line of
// a process that dies.
#include "isam/internal.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>

namespace isam::detail {

namespace {

// The map file's first bytes guard rewriting it and the readers' gate; lock bytes start above
// them, and the lines start above the lock bytes, one ring of places for each lock byte (the
// layout isam.h gives).
using mapfile::kFirstLockByte;
using mapfile::kFirstPlaceByte;
using mapfile::kLockBytes;
constexpr off_t kPlaces = mapfile::kPlacesPerLock;
// A line never spans half the ring: that would take more handles standing in line for one lock
// at once than any number of workstations opens (each stands in line once for a lock).
constexpr off_t kMostInLine = off_t{1} << 16;
static_assert(kMostInLine < kPlaces / 2, "a line never spans half the ring");
// How long a handle served from the line, asking again, waits for the one it followed.
constexpr int64_t kReturnMs = 5;

off_t lockByte(const std::string& key) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return kFirstLockByte + static_cast<off_t>(h % static_cast<uint64_t>(kLockBytes));
}

off_t placeByte(off_t lock, off_t place) { return kFirstPlaceByte + (lock - kFirstLockByte) * kPlaces + place; }

// A place is taken with an exclusive lock, and held shared while its handle stands aside.
enum class Places { All, Waiting };

// The place that another handle has taken in [from, to) of the ring of `lock`, when there is
// one: the kernel names any of them, `first` asks again below it until it names the lowest, and
// else above it until the highest.
[[nodiscard]]
std::optional<off_t> placeTaken(int fd, off_t lock, off_t from, off_t to, bool first, Places which = Places::All) {
  std::optional<off_t> found;
  while (from < to) {
    struct flock fl {};
    // A shared lock meets only exclusive ones.
    fl.l_type = which == Places::All ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = placeByte(lock, from);
    fl.l_len = to - from;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) break;
    found = fl.l_start - placeByte(lock, 0);
    if (first)
      to = *found;
    else
      from = *found + 1;
  }
  return found;
}

// The places of waiting handles from `low` up to `high`.
int placesWaitingIn(int fd, off_t lock, off_t low, off_t high) {
  int count = 0;
  while (std::optional<off_t> taken = placeTaken(fd, lock, low, high, true, Places::Waiting)) {
    ++count;
    low = *taken + 1;
  }
  return count;
}

// The places of waiting handles in the half ring before `place`.
int placesBefore(int fd, off_t lock, off_t place) {
  const off_t from = place - kPlaces / 2;
  if (from < 0) return placesWaitingIn(fd, lock, from + kPlaces, kPlaces) + placesWaitingIn(fd, lock, 0, place);
  return placesWaitingIn(fd, lock, from, place);
}

// The place after the last one taken, locked; none when the system refuses the lock for any
// other reason than another handle taking that place first (errno says why).
[[nodiscard]] std::optional<off_t> takePlace(int fd, off_t lock) {
  for (;;) {
    off_t last = kPlaces - 1; // an empty line starts at place 0
    if (std::optional<off_t> some = placeTaken(fd, lock, 0, kPlaces, true)) {
      // The line lies within half a ring from any of its places.
      const off_t end = *some + kPlaces / 2;
      std::optional<off_t> later = placeTaken(fd, lock, *some + 1, std::min(end, kPlaces), false);
      if (end > kPlaces)
        if (std::optional<off_t> wrapped = placeTaken(fd, lock, 0, end - kPlaces, false)) later = wrapped;
      last = later.value_or(*some);
    }
    const off_t place = (last + 1) % kPlaces;
    if (lockMapByte(fd, placeByte(lock, place), F_WRLCK)) return place;
    // Taken by another arrival in the meantime: behind that one. Anything else (no memory for
    // locks, a descriptor that cannot lock) would refuse every try.
    if (errno != EAGAIN && errno != EACCES) return std::nullopt;
  }
}

} // namespace

isam::Status RecordLocks::lock(int fd, const std::string& key) {
  const off_t at = lockByte(key);
  if (held_.count(at)) return Ok;
  auto othersWaiting = [&] { return placeTaken(fd, at, 0, kPlaces, true, Places::Waiting).has_value(); };
  const bool returning = servedInLine_.erase(at) > 0;
  if (!waiting_.count(at)) {
    if (othersWaiting()) {
      if (!joinLine(fd, at)) return IoError;
    } else if (returning) {
      // Stands aside for the one it followed, which may be on its way back: its place held
      // shared meanwhile, then exclusive again. A place it cannot hold shared it does not stand
      // aside on; one it cannot take back it leaves, and asks as one nobody waits for.
      if (!joinLine(fd, at)) return IoError;
      if (lockMapByte(fd, placeByte(at, waiting_[at]), F_RDLCK))
        holdBackWhile([&] { return !othersWaiting() && !mapByteLockedElsewhere(fd, at, F_WRLCK); }, kReturnMs);
      if (!lockMapByte(fd, placeByte(at, waiting_[at]), F_WRLCK)) stopWaiting(fd, at);
    }
  }
  if (waiting_.count(at)) holdBackWhile([&] { return ahead(fd, at) > 0 && !mapByteLockedElsewhere(fd, at, F_WRLCK); });
  if (lockMapByte(fd, at, F_WRLCK)) return taken(fd, at);
  int refusal = errno;
  if (refusal == EAGAIN || refusal == EACCES) {
    if (waiting_.count(at)) return Locked;
    // In line before trying again, so a holder letting go now and locking again finds it.
    if (!joinLine(fd, at)) return IoError;
    if (lockMapByte(fd, at, F_WRLCK)) return taken(fd, at);
    refusal = errno;
    if (refusal == EAGAIN || refusal == EACCES) return Locked;
  }
  stopWaiting(fd, at);
  return IoError;
}

isam::Status RecordLocks::unlock(int fd, const std::string& key) {
  release(fd, key);
  return held_.count(lockByte(key)) ? IoError : Ok;
}

void RecordLocks::release(int fd, const std::string& key) {
  const off_t at = lockByte(key);
  stopWaiting(fd, at);
  if (lockMapByte(fd, at, F_UNLCK)) held_.erase(at);
}

void RecordLocks::withdrawWaits(int fd) {
  while (!waiting_.empty()) stopWaiting(fd, waiting_.begin()->first);
}

int RecordLocks::waitingAhead(int fd, const std::string& key) { return ahead(fd, lockByte(key)); }

isam::Status RecordLocks::taken(int fd, off_t at) {
  held_.insert(at);
  if (waiting_.count(at)) servedInLine_.insert(at);
  stopWaiting(fd, at);
  return Ok;
}

bool RecordLocks::joinLine(int fd, off_t at) {
  const std::optional<off_t> place = takePlace(fd, at);
  if (place) waiting_[at] = *place;
  return place.has_value();
}

int RecordLocks::ahead(int fd, off_t at) {
  auto waiting = waiting_.find(at);
  if (waiting != waiting_.end()) return placesBefore(fd, at, waiting->second);
  return placesWaitingIn(fd, at, 0, kPlaces);
}

void RecordLocks::stopWaiting(int fd, off_t at) {
  auto waiting = waiting_.find(at);
  if (waiting == waiting_.end()) return;
  unlockMapByte(fd, placeByte(at, waiting->second));
  waiting_.erase(waiting);
}

} // namespace isam::detail
