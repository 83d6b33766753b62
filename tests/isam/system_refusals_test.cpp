// Each refusal of the system told as what it is, the refusal made by the system call itself: this
// test program's own open and fdatasync stand before the C library's (and SQLite's reaching of
// them) and refuse, while armed, the calls on files whose names end as asked. A journal's opening,
// a sync before the commit point and a unit's opening of a member each answer a permission, a
// read-only file system, a full disk or a disk error for what it is, with nothing made; a refusal
// that passes (a share's, a signal's) is asked again.
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {

// What the system refuses while armed: calls of one kind on a file whose name ends with `ending`,
// `times` of them (-1: every one), with `error`.
enum class Refused { None, OpenToWrite, Open, DataSync };
struct Refusal {
  Refused call = Refused::None;
  std::string ending;
  int error = 0;
  int times = 0;
};
std::mutex refusalMutex;
Refusal refusal;
std::atomic<int> refusedCalls{0};

bool refuses(Refused call, const std::string& path) {
  const std::lock_guard<std::mutex> lock(refusalMutex);
  if (refusal.call != call || refusal.times == 0 || path.size() < refusal.ending.size() ||
      path.compare(path.size() - refusal.ending.size(), refusal.ending.size(), refusal.ending) != 0)
    return false;
  if (refusal.times > 0) --refusal.times;
  ++refusedCalls;
  errno = refusal.error;
  return true;
}

bool refusesOpening(const char* path, int flags) {
  return refuses(Refused::Open, path) || ((flags & O_ACCMODE) != O_RDONLY && refuses(Refused::OpenToWrite, path));
}

// Arms a refusal for the length of a scope.
class Refusing {
 public:
  Refusing(Refused call, std::string ending, int error, int times = -1) {
    const std::lock_guard<std::mutex> lock(refusalMutex);
    refusal = {call, std::move(ending), error, times};
    refusedCalls = 0;
  }
  ~Refusing() {
    const std::lock_guard<std::mutex> lock(refusalMutex);
    refusal = {};
  }
  Refusing(const Refusing&) = delete;
  Refusing& operator=(const Refusing&) = delete;
};

template <typename Call> Call systemCall(const char* name) { return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
  va_end(arguments);
  static const auto system = systemCall<int (*)(const char*, int, ...)>("open64");
  if (refusesOpening(path, flags)) return -1;
  return system(path, flags, mode);
}

extern "C" int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
  va_end(arguments);
  static const auto system = systemCall<int (*)(const char*, int, ...)>("open");
  if (refusesOpening(path, flags)) return -1;
  return system(path, flags, mode);
}

extern "C" int fdatasync(int fd) {
  static const auto system = systemCall<int (*)(int)>("fdatasync");
  char path[PATH_MAX] = {};
  const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  if (length > 0 && refuses(Refused::DataSync, std::string(path, size_t(length)))) return -1;
  return system(fd);
}

namespace {

using isam::Record;
using isamtest::TempDir;

// A party's record, as the program's files of customers hold them.
Record partyRecord(const std::string& name) { return {name, std::string("Via Roma 1")}; }

void makeRefusedFile(const std::string& path) { ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "x8$,$"), 0); }

TEST(SystemRefusals, AJournalsOpeningOrASyncBeforeTheCommitPointIsToldAsWhatTheSystemAnswered) {
  TempDir dir;
  const std::string path = dir.file("2024abcl");
  makeRefusedFile(path);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  const struct {
    const char* what;
    Refused call;
    const char* ending;
    int error;
    int16_t status;
  } cases[] = {
      {"the journal, a permission", Refused::OpenToWrite, ".ISF", EACCES, isam::NoPermission},
      {"the journal, a read-only file system", Refused::OpenToWrite, ".ISF", EROFS, isam::ReadOnly},
      {"the journal, a full disk", Refused::OpenToWrite, ".ISF", ENOSPC, isam::DiskFull},
      {"the journal, a full quota", Refused::OpenToWrite, ".ISF", EDQUOT, isam::DiskFull},
      {"the journal, a disk error", Refused::OpenToWrite, ".ISF", EIO, isam::IoError},
      {"the journal's sync, a full disk", Refused::DataSync, ".ISF", ENOSPC, isam::DiskFull},
      {"the journal's sync, a full quota", Refused::DataSync, ".ISF", EDQUOT, isam::DiskFull},
      {"the journal's sync, a read-only file system", Refused::DataSync, ".ISF", EROFS, isam::ReadOnly},
      {"the data file's sync, a full disk", Refused::DataSync, ".ISD", ENOSPC, isam::DiskFull},
      {"the data file's sync, a disk error", Refused::DataSync, ".ISD", EIO, isam::IoError},
  };
  int key = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++key;
    {
      const Refusing refusing(c.call, c.ending, c.error);
      EXPECT_EQ(VmxPut(h, isamtest::numberedKey(key), partyRecord("Qui"), 0), c.status);
      EXPECT_GT(refusedCalls, 0) << "the system was never asked";
    }
    // Refused before its commit point: not made, and the file takes the next save.
    EXPECT_FALSE(isamtest::present(h, key));
    EXPECT_EQ(VmxPut(h, isamtest::numberedKey(key), partyRecord("Qui"), 0), 0);
    EXPECT_TRUE(isamtest::present(h, key));
  }
  EXPECT_EQ(VmxClose(h), 0);
}

// A unit's opening of its members: a refusal that passes is asked again and the unit is made; one
// that stays is told as what it is, never as a file opened for reading alone.
TEST(SystemRefusals, AUnitsOpeningOfAMemberIsAskedAgainOnceThenToldAsWhatItIs) {
  TempDir dir;
  const std::string a = dir.file("2024abaf"), b = dir.file("2024abbf");
  makeRefusedFile(a);
  makeRefusedFile(b);
  int32_t ha = 0, hb = 0;
  ASSERT_EQ(VmxOpen(a, 0, 3, ha, ""), 0);
  ASSERT_EQ(VmxOpen(b, 0, 3, hb, ""), 0);
  const auto unit = [&](int key) {
    isam::Status st = isam::beginUnit({ha, hb});
    if (st == isam::Ok) st = VmxPut(ha, isamtest::numberedKey(key), partyRecord("Uno"), isam::InsertOnly);
    if (st == isam::Ok) st = VmxPut(hb, isamtest::numberedKey(key), partyRecord("Due"), isam::InsertOnly);
    return st == isam::Ok ? isam::commitUnit() : isam::firstFailure(st, isam::rollbackUnit());
  };
  const struct {
    const char* ending;
    int error;
    int times;
    int16_t status;
  } cases[] = {
      {"abaf.ISD", EIO, 1, isam::Ok},          {"abbf.ISD", EACCES, 1, isam::Ok},
      {"abbf.ISD", ENOSPC, 1, isam::Ok},       {"abbf.ISD", EDQUOT, 1, isam::Ok},
      {"abbf.ISD", EAGAIN, 1, isam::Ok},       {"abbf.ISD", EACCES, -1, isam::ReadOnly},
      {"abaf.ISD", ENOSPC, -1, isam::DiskFull}, {"abbf.ISD", EIO, -1, isam::IoError},
  };
  int key = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ending) + " " + std::to_string(c.error) + " x" + std::to_string(c.times));
    ++key;
    {
      const Refusing refusing(Refused::OpenToWrite, c.ending, c.error, c.times);
      EXPECT_EQ(unit(key), c.status);
      EXPECT_GT(refusedCalls, 0) << "the system was never asked";
    }
    EXPECT_EQ(isamtest::present(ha, key), c.status == isam::Ok);
    EXPECT_EQ(isamtest::present(hb, key), c.status == isam::Ok);
  }
  EXPECT_EQ(VmxClose(ha), 0);
  EXPECT_EQ(VmxClose(hb), 0);
}

// The map's opening broken off by a signal is asked again.
TEST(SystemRefusals, AnOpeningASignalBrokeOffIsAskedAgain) {
  TempDir dir;
  const std::string path = dir.file("2024abcl");
  makeRefusedFile(path);
  int32_t h = 0;
  {
    const Refusing refusing(Refused::Open, ".ISM", EINTR, 1);
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    EXPECT_EQ(refusedCalls, 1);
  }
  EXPECT_EQ(VmxPut(h, isamtest::numberedKey(1), partyRecord("Qui"), 0), 0);
  EXPECT_EQ(VmxClose(h), 0);
}

} // namespace
