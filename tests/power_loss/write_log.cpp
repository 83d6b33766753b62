/*
 * Records the file calls made in one folder and works out which contents a power cut could leave
 * there. The extern "C" functions stand in front of the C library's, call the real ones through
 * dlsym, and add entries to the active WriteLog through one shared recorder. A caller builds a
 * WriteLog, arms failSync if a sync is to be refused, runs the code and stops the log; cuts and
 * statesAt then read it. statesAt replays the entries over the contents read at construction,
 * leaving out in turn what no sync had yet fixed.
 */
#include "power_loss/write_log.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace powerloss {

namespace fs = std::filesystem;

// The log being recorded, and what the system refuses meanwhile.
struct Recorder {
  // Held across the real call and its note, so that the log's order is the order in which the
  // calls ran.
  std::mutex mutex;
  WriteLog* log = nullptr;
  std::string failEnding;
  int failFrom = 0;      // the first refused sync, counted from 1 among the matching ones
  int failTimes = 0;     // how many in a row (-1: all)
  int failError = 0;
  int matchingSyncs = 0; // matching syncs seen since armed

  // The name in the log's folder of `path` (absolute), or nothing when it lies elsewhere; the
  // folder itself is "".
  [[nodiscard]] std::optional<std::string> nameOf(const std::string& path) const {
    // A call may see recording set and get the lock only after stop has cleared log; it then finds
    // no name and is not noted.
    if (!log) return std::nullopt;
    if (path == log->folder_) return std::string();
    const fs::path p(path);
    if (p.parent_path().string() != log->folder_) return std::nullopt;
    return p.filename().string();
  }
  [[nodiscard]] std::optional<std::string> nameOfDescriptor(int fd) const {
    if (!log) return std::nullopt;
    char path[PATH_MAX] = {};
    // readlink adds no terminator, so the name is built from the length it returns.
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    if (n <= 0) return std::nullopt;
    return nameOf(std::string(path, size_t(n)));
  }
  [[nodiscard]] std::optional<std::string> nameOfPath(const char* path) const {
    if (!log || !path) return std::nullopt;
    fs::path p(path);
    if (p.is_relative()) p = fs::current_path() / p;
    std::error_code ec;
    // Only the parent is resolved, so the file itself need not exist. folder_ is canonical too,
    // which lets nameOf compare the two as text.
    const fs::path folder = fs::weakly_canonical(p.parent_path(), ec);
    if (ec) return std::nullopt;
    return nameOf((folder / p.filename()).string());
  }
  // An empty ending matches the folder alone, not every name.
  bool matches(const std::string& name) const {
    if (failEnding.empty()) return name.empty();
    return name.size() >= failEnding.size() &&
           name.compare(name.size() - failEnding.size(), failEnding.size(), failEnding) == 0;
  }
  // Whether the system refuses this sync of `name`; errno set when it does.
  bool refuses(const std::string& name) {
    if (failTimes == 0 || !matches(name)) return false;
    const int seen = ++matchingSyncs;
    // With failFrom 2 and failTimes 1, the first matching sync passes, the second is refused and
    // the third passes; with failTimes -1 all from the second on are refused.
    if (seen < failFrom || (failTimes > 0 && seen >= failFrom + failTimes)) return false;
    errno = failError;
    return true;
  }
  // The caller holds the mutex and has already got a name, which proves that log is set.
  void note(Entry e) { log->entries_.push_back(std::move(e)); }
};

namespace {
Recorder recorder;
// Read before the lock is taken, so calls outside a recording go straight to the system.
std::atomic<bool> recording{false};

// RTLD_NEXT finds the definition after this one; a plain lookup could return the replacement,
// which would then call itself.
template <typename Fn> Fn systemCall(const char* name) { return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name)); }

int syncThrough(int (*system)(int), int fd) {
  if (!recording) return system(fd);
  std::lock_guard<std::mutex> lock(recorder.mutex);
  const auto name = recorder.nameOfDescriptor(fd);
  if (!name) return system(fd);
  const Call call = name->empty() ? Call::FolderSync : Call::Sync;
  // A refused sync never reaches the system. Its entry is marked failed, so it fixes nothing when
  // states are built.
  if (recorder.refuses(*name)) {
    // Noting allocates and may change errno, which the caller must see as the sync left it.
    const int error = errno;
    recorder.note({call, *name, 0, {}, true});
    errno = error;
    return -1;
  }
  const int rc = system(fd);
  const int error = errno;
  recorder.note({call, *name, 0, {}, rc != 0});
  errno = error;
  return rc;
}

// Logs the bytes the system took, not those asked for: a short write is logged short, and a failed
// or empty one not at all. The caller holds the mutex.
ssize_t writeThrough(int fd, const void* buf, ssize_t written, off_t at) {
  if (written <= 0) return written;
  const int error = errno;
  if (const auto name = recorder.nameOfDescriptor(fd))
    recorder.note({Call::Write, *name, at, std::string(static_cast<const char*>(buf), size_t(written)), false});
  errno = error;
  return written;
}

int truncateThrough(int (*system)(int, off_t), int fd, off_t size) {
  if (!recording) return system(fd, size);
  std::lock_guard<std::mutex> lock(recorder.mutex);
  const int rc = system(fd, size);
  const int error = errno;
  // For a truncation, the entry's offset field carries the new size.
  if (rc == 0)
    if (const auto name = recorder.nameOfDescriptor(fd)) recorder.note({Call::Truncate, *name, size, {}, false});
  errno = error;
  return rc;
}

int openThrough(int (*system)(const char*, int, ...), const char* path, int flags, mode_t mode) {
  if (!recording || !(flags & O_CREAT)) return system(path, flags, mode);
  std::lock_guard<std::mutex> lock(recorder.mutex);
  struct stat seen {};
  // Must come before the open, after which a new file and an old one look alike.
  const bool existed = ::stat(path, &seen) == 0;
  const int fd = system(path, flags, mode);
  const int error = errno;
  if (fd >= 0 && !existed)
    if (const auto name = recorder.nameOfPath(path)) recorder.note({Call::Create, *name, 0, {}, false});
  errno = error;
  return fd;
}

int unlinkThrough(int (*system)(const char*), const char* path) {
  if (!recording) return system(path);
  std::lock_guard<std::mutex> lock(recorder.mutex);
  const auto name = recorder.nameOfPath(path);
  const int rc = system(path);
  const int error = errno;
  // An empty name is the folder itself, which has no entry of its own to lose.
  if (rc == 0 && name && !name->empty()) recorder.note({Call::Unlink, *name, 0, {}, false});
  errno = error;
  return rc;
}

std::string readWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

} // namespace

} // namespace powerloss

using powerloss::recorder;
using powerloss::recording;

extern "C" {

// This and the functions below replace the C library's by having the same names. Each looks up the
// real one once, on its first call.
int fsync(int fd) {
  static const auto system = powerloss::systemCall<int (*)(int)>("fsync");
  return powerloss::syncThrough(system, fd);
}
int fdatasync(int fd) {
  static const auto system = powerloss::systemCall<int (*)(int)>("fdatasync");
  return powerloss::syncThrough(system, fd);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  static const auto system = powerloss::systemCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  if (!recording) return system(fd, buf, n, at);
  std::lock_guard<std::mutex> lock(recorder.mutex);
  return powerloss::writeThrough(fd, buf, system(fd, buf, n, at), at);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  static const auto system = powerloss::systemCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (!recording) return system(fd, buf, n, at);
  std::lock_guard<std::mutex> lock(recorder.mutex);
  return powerloss::writeThrough(fd, buf, system(fd, buf, n, at), at);
}
ssize_t write(int fd, const void* buf, size_t n) {
  static const auto system = powerloss::systemCall<ssize_t (*)(int, const void*, size_t)>("write");
  // Descriptors 0 to 2 are the standard streams and are never recorded.
  if (!recording || fd <= 2) return system(fd, buf, n);
  std::lock_guard<std::mutex> lock(recorder.mutex);
  // write takes no offset, so the position is read before the call moves it, under the same lock.
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  return powerloss::writeThrough(fd, buf, system(fd, buf, n), at);
}
int ftruncate(int fd, off_t size) {
  static const auto system = powerloss::systemCall<int (*)(int, off_t)>("ftruncate");
  return powerloss::truncateThrough(system, fd, size);
}
int ftruncate64(int fd, off_t size) {
  static const auto system = powerloss::systemCall<int (*)(int, off_t)>("ftruncate64");
  return powerloss::truncateThrough(system, fd, size);
}
int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  // Callers pass a third argument only when a file may be created; reading it otherwise would be
  // undefined.
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
  va_end(arguments);
  static const auto system = powerloss::systemCall<int (*)(const char*, int, ...)>("open");
  return powerloss::openThrough(system, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
  va_end(arguments);
  static const auto system = powerloss::systemCall<int (*)(const char*, int, ...)>("open64");
  return powerloss::openThrough(system, path, flags, mode);
}
int unlink(const char* path) {
  static const auto system = powerloss::systemCall<int (*)(const char*)>("unlink");
  return powerloss::unlinkThrough(system, path);
}
int remove(const char* path) {
  static const auto system = powerloss::systemCall<int (*)(const char*)>("remove");
  return powerloss::unlinkThrough(system, path);
}

} // extern "C"

namespace powerloss {

// Reads the folder before recording starts, so before_ is the base that every state is replayed
// on. Throws if the folder does not exist or another log is active.
WriteLog::WriteLog(std::string folder) : folder_(fs::canonical(folder).string()) {
  for (const auto& e : fs::directory_iterator(folder_))
    if (e.is_regular_file()) before_[e.path().filename().string()] = readWhole(e.path());
  std::lock_guard<std::mutex> lock(recorder.mutex);
  if (recorder.log) throw std::logic_error("one write log at a time");
  recorder.log = this;
  recorder.failTimes = 0;
  recording = true;
}

WriteLog::~WriteLog() { stop(); }

// May be called again, and the destructor does so: once this log is no longer the active one,
// nothing changes.
void WriteLog::stop() {
  std::lock_guard<std::mutex> lock(recorder.mutex);
  if (recorder.log != this) return;
  recording = false;
  recorder.log = nullptr;
  recorder.failTimes = 0;
}

// Call it after construction, which disarms any refusal. Counting starts afresh here, so nth is
// relative to this moment.
void WriteLog::failSync(std::string ending, int nth, int error, int times) {
  std::lock_guard<std::mutex> lock(recorder.mutex);
  recorder.failEnding = std::move(ending);
  recorder.failFrom = nth;
  recorder.failTimes = times;
  recorder.failError = error;
  recorder.matchingSyncs = 0;
}

// Counts failed syncs too, with the same matching as refusals, so 1 up to the result are the
// useful values of nth for an identical run armed at its start. The probe is a local Recorder used
// for its matching alone.
int WriteLog::syncsOf(const std::string& ending) const {
  Recorder probe;
  probe.failEnding = ending;
  int n = 0;
  for (const Entry& e : entries_)
    if ((e.call == Call::Sync || e.call == Call::FolderSync) && probe.matches(e.name)) ++n;
  return n;
}

namespace {

bool isName(Call c) { return c == Call::Create || c == Call::Unlink; }
bool isData(Call c) { return c == Call::Write || c == Call::Truncate; }
bool isSync(const Entry& e) { return (e.call == Call::Sync || e.call == Call::FolderSync) && !e.failed; }

// Whether entry i of the first `cut` stands whatever the cut.
bool stands(const std::vector<Entry>& log, size_t i, size_t cut, Rules rules) {
  // For write A, sync A, write A and a cut of 3, the first write stands and the second does not.
  // With a cut of 1 the sync has not happened yet, so neither does the first.
  const Entry& e = log[i];
  for (size_t j = i + 1; j < cut; ++j) {
    const Entry& s = log[j];
    if (!isSync(s)) continue;
    if (isData(e.call) && s.call == Call::Sync && s.name == e.name) return true;
    if (isName(e.call) && s.call == Call::FolderSync) return true;
    // ext4 commits every change of the folder's entries and of sizes at any sync.
    if (rules == Rules::Ext4 && (isName(e.call) || e.call == Call::Truncate)) return true;
  }
  return false;
}

// Contents and names are tracked apart: a file whose creation is lost while its writes are kept
// has bytes but does not appear in the result. kept needs a value for each call before the cut.
Files apply(const Files& before, const std::vector<Entry>& log, size_t cut, const std::vector<bool>& kept) {
  Files content = before;
  std::set<std::string> present;
  for (const auto& [name, bytes] : before) present.insert(name);
  for (size_t i = 0; i < cut; ++i) {
    if (!kept[i]) continue;
    const Entry& e = log[i];
    std::string& bytes = content[e.name];
    switch (e.call) {
      case Call::Write:
        // A write past the end fills the gap with zeros: 3 bytes at offset 6 of a 4-byte file make
        // 9 bytes, with 4 and 5 zero.
        if (bytes.size() < size_t(e.at) + e.bytes.size()) bytes.resize(size_t(e.at) + e.bytes.size(), '\0');
        bytes.replace(size_t(e.at), e.bytes.size(), e.bytes);
        break;
      case Call::Truncate: bytes.resize(size_t(e.at), '\0'); break;
      case Call::Create:
        bytes.clear();
        present.insert(e.name);
        break;
      case Call::Unlink: present.erase(e.name); break;
      default: break;
    }
  }
  Files out;
  for (const std::string& name : present) out[name] = content[name];
  return out;
}

} // namespace

// An index stands for the moment just before that sync, and the last one for the end of the log.
// Moments in between add no states: calls since the previous sync can all be lost, so the next cut
// covers them.
std::vector<size_t> WriteLog::cuts() const {
  std::vector<size_t> at;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].call == Call::Sync || entries_[i].call == Call::FolderSync) at.push_back(i);
  at.push_back(entries_.size());
  return at;
}

void WriteLog::statesAt(size_t cut, Rules rules, std::set<Files>& seen,
                        const std::function<void(const Files&, const std::string& how)>& each) const {
  cut = std::min(cut, entries_.size());
  // The calls a cut may lose, in groups each of which loses its latest ones first (a prefix is
  // kept), or alone (kept or lost by themselves).
  std::vector<std::vector<size_t>> groups;
  std::map<std::string, size_t> groupOfFile;
  std::vector<size_t> metadata;
  for (size_t i = 0; i < cut; ++i) {
    const Entry& e = entries_[i];
    // Syncs change no contents, and calls that stand are kept in every state, so neither joins a
    // group.
    if (!(isData(e.call) || isName(e.call)) || stands(entries_, i, cut, rules)) continue;
    // In the ext4 rules, name and size changes of all files share one group and are lost in order;
    // in the strict rules each name change is lost alone.
    if (rules == Rules::Ext4 && (isName(e.call) || e.call == Call::Truncate)) {
      metadata.push_back(i);
    } else if (isName(e.call)) {
      groups.push_back({i});
    } else {
      // The index is taken before the group is added, so a file's first call points at the new
      // last group.
      auto [at, added] = groupOfFile.try_emplace(e.name, groups.size());
      if (added) groups.emplace_back();
      groups[at->second].push_back(i);
    }
  }
  if (!metadata.empty()) groups.push_back(metadata);
  size_t count = 1;
  for (const auto& g : groups) {
    // A group of g calls can keep 0 to g of them. Groups of 2 and 1 give 3 * 2 = 6 states.
    count *= g.size() + 1;
    if (count > 200000) throw std::runtime_error("too many power-loss states to build");
  }
  for (size_t n = 0; n < count; ++n) {
    size_t rest = n;
    std::vector<bool> kept(cut, true);
    std::ostringstream how;
    for (size_t g = 0; g < groups.size(); ++g) {
      // n is read as a number with one digit per group, the digit being how many calls are lost.
      // For sizes 2 and 1, n = 0 loses nothing and n = 4 loses one from each.
      const size_t keep = groups[g].size() - rest % (groups[g].size() + 1);
      rest /= groups[g].size() + 1;
      for (size_t k = keep; k < groups[g].size(); ++k) kept[groups[g][k]] = false;
      if (keep < groups[g].size()) {
        const Entry& e = entries_[groups[g][keep]];
        how << " lost from call " << groups[g][keep] << " (" << e.name << ")";
      }
    }
    Files state = apply(before_, entries_, cut, kept);
    // Different losses can give equal contents. A caller passing the same set again also skips
    // states seen in earlier calls.
    if (!seen.insert(state).second) continue;
    each(state, "cut after " + std::to_string(cut) + " calls" + (how.str().empty() ? ", nothing lost" : how.str()));
  }
}

// The folder must exist. It is emptied first, so that no file of an earlier state mixes with this
// one.
void WriteLog::writeState(const Files& files, const std::string& folder) {
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
  for (const auto& [name, bytes] : files) {
    std::ofstream out(fs::path(folder) / name, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
}

} // namespace powerloss
