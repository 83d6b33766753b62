// What the disk answers is told for what it is: a data file that opens for reading alone, a
// permission refused, a disk's or share's error, damage, and a change made whose confirmation the
// disk refused are each a status of their own; and a lock the system would not let go of never
// stays on the file behind an idle handle.
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using isam::Record;
using isam::detail::DiskCall;
using isamtest::child;
using isamtest::TempDir;
using isamtest::waitExit;

namespace {

// Whole-file unlocks (F_UNLCK from byte 0 to the end, as the engine's last unlock of a file asks
// it) the system is to refuse from now on with ENOLCK, as a network file system's lock service
// answers, and how many it refused.
std::atomic<int> wholeUnlocksToRefuse{0};
std::atomic<int> wholeUnlocksRefused{0};

} // namespace

// The C library's fcntl as SQLite reaches it, standing before the library's own in this test
// program: it refuses the whole-file unlocks it is armed for, and passes everything else on.
extern "C" int fcntl64(int fd, int command, ...) {
  using Fcntl = int (*)(int, int, ...);
  static const auto systemFcntl = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, "fcntl64"));
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  if (command == F_SETLK && wholeUnlocksToRefuse > 0) {
    const auto* lock = static_cast<const struct flock*>(argument);
    if (lock->l_type == F_UNLCK && lock->l_start == 0 && lock->l_len == 0) {
      --wholeUnlocksToRefuse;
      ++wholeUnlocksRefused;
      errno = ENOLCK;
      return -1;
    }
  }
  return systemFcntl(fd, command, argument);
}

namespace {

// The disk's answers for the length of a test.
class DiskAnswers {
 public:
  explicit DiskAnswers(isam::detail::DiskFault fault) : previous_(isam::detail::setDiskFault(std::move(fault))) {}
  ~DiskAnswers() { isam::detail::setDiskFault(previous_); }
  DiskAnswers(const DiskAnswers&) = delete;
  DiskAnswers& operator=(const DiskAnswers&) = delete;

 private:
  isam::detail::DiskFault previous_;
};

bool namedLike(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

const std::string kDiskTemplate = "x8$,$";
Record customer(const std::string& name) { return {name, std::string("Via Roma 1")}; }

// A file of `records` records at `path`.
void makeCustomers(const std::string& path, int records) {
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, kDiskTemplate), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (int i = 0; i < records; ++i) ASSERT_EQ(VmxPut(h, isamtest::numberedKey(i), customer("R" + std::to_string(i)), 1), 0);
  ASSERT_EQ(VmxClose(h), 0);
}

TEST(ReadOnlyOpening, IsRefusedOrOpenedForWritingNeverAHandleThatFailsEverySave) {
  TempDir dir;
  const std::string path = dir.file("2024abcl");
  makeCustomers(path, 1);
  const struct {
    const char* what;
    int refusals; // openings of the data file for writing the disk refuses (-1: all of them)
    int error;
    int16_t opened;
  } cases[] = {
      {"the data file read-only for the operator", -1, EACCES, isam::ReadOnly},
      {"a share that refuses writing once", 1, EIO, isam::Ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int refusals = c.refusals;
    const DiskAnswers disk([&](DiskCall call, const std::string& file) {
      if (call != DiskCall::OpenToWrite || !namedLike(file, ".ISD") || refusals == 0) return 0;
      if (refusals > 0) --refusals;
      return c.error;
    });
    int32_t h = 0;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), c.opened);
    if (c.opened != isam::Ok) continue;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(VmxPut(h, isamtest::numberedKey(i), customer("Bianchi"), 0), 0) << i;
    EXPECT_EQ(VmxClose(h), 0);
  }
  // What reads alone still opens the file as it is.
  const DiskAnswers readOnly([](DiskCall call, const std::string& file) {
    return call == DiskCall::OpenToWrite && namedLike(file, ".ISD") ? EACCES : 0;
  });
  int32_t h = 0;
  ASSERT_EQ(isam::openForReading(path, h), 0);
  EXPECT_TRUE(isamtest::present(h, 0));
  EXPECT_EQ(VmxClose(h), 0);
}

// A journal the operator may not write, by a real permission (the test drops to an ordinary user
// where it runs as root, whom no permission stops): a file whose journal is another user's and
// read-only is refused at the opening as read-only, never opened to fail every save as a disk
// error; a journal made read-only while the file is open fails the save as a permission.
TEST(ReadOnlyOpening, AJournalTheOperatorMayNotWriteIsSaidSo) {
  TempDir dir;
  const std::string path = dir.file("2024abcl");
  makeCustomers(path, 1);
  constexpr uid_t kOrdinary = 65534;  // "nobody"
  const bool root = ::geteuid() == 0;
  ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
  for (const char* extension : {".ISD", ".ISM"}) ASSERT_EQ(::chmod((path + extension).c_str(), 0666), 0);
  const auto asTheOperator = [&](const std::function<std::vector<int16_t>()>& calls) {
    return isamtest::statusesInChild([&] {
      if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinary) != 0 || ::setuid(kOrdinary) != 0))
        return std::vector<int16_t>{-2};
      return calls();
    });
  };
  // Another user's journal, read-only to the operator.
  ASSERT_EQ(::chmod((path + ".ISF").c_str(), 0644), 0);
  if (!root) {
    ASSERT_EQ(::chmod((path + ".ISF").c_str(), 0444), 0);
  }
  EXPECT_EQ(asTheOperator([&] {
              int32_t h = 0;
              return std::vector<int16_t>{VmxOpen(path, 0, 3, h, "").code()};
            }),
            (std::vector<int16_t>{isam::ReadOnly}));
  // The operator's own journal, made read-only under an open file.
  if (root) {
    ASSERT_EQ(::chown((path + ".ISF").c_str(), kOrdinary, kOrdinary), 0);
  }
  ASSERT_EQ(::chmod((path + ".ISF").c_str(), 0644), 0);
  EXPECT_EQ(asTheOperator([&] {
              int32_t h = 0;
              const isam::Status opened = VmxOpen(path, 0, 3, h, "");
              if (opened != isam::Ok) return std::vector<int16_t>{opened.code()};
              const isam::Status first = VmxPut(h, isamtest::numberedKey(1), customer("Prima"), 0);
              ::chmod((path + ".ISF").c_str(), 0444);
              const isam::Status second = VmxPut(h, isamtest::numberedKey(2), customer("Seconda"), 0);
              const bool kept = isamtest::present(h, 1) && !isamtest::present(h, 2);
              return std::vector<int16_t>{opened.code(), first.code(), second.code(), int16_t(kept)};
            }),
            (std::vector<int16_t>{isam::Ok, isam::Ok, isam::NoPermission, 1}));
}

// The disk's refusal of the map, a read or the rebuild's copy said as the disk's or the
// permissions', and damage as damage.
TEST(DiskErrors, AreToldApartFromDamage) {
  TempDir dir;
  const std::string path = dir.file("2024abfo");
  makeCustomers(path, 300);
  const struct {
    const char* what;
    DiskCall call;
    const char* file; // the end of the disk file's name the disk fails
    int error;
    int16_t status;
  } cases[] = {
      {"the map refused", DiskCall::OpenToRead, ".ISM", EACCES, isam::NoPermission},
      {"the map unreadable", DiskCall::OpenToRead, ".ISM", EIO, isam::IoError},
      {"the map refused for writing", DiskCall::OpenToWrite, ".ISM", EACCES, isam::NoPermission},
      {"a read failed", DiskCall::Read, ".ISD", EIO, isam::IoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t h = 0;
    isam::Status st = isam::Ok;
    {
      const DiskAnswers disk([&](DiskCall call, const std::string& file) {
        return call == c.call && namedLike(file, c.file) ? c.error : 0;
      });
      st = VmxOpen(path, 0, 3, h, "");
      if (st == isam::Ok) {
        Record r;
        std::string k2, k3;
        st = VmxGet(h, 0, isam::Find, isamtest::numberedKey(150), k2, k3, r);
        EXPECT_EQ(VmxClose(h), 0);
      }
    }
    EXPECT_EQ(st, c.status);
    // Once the disk answers again, the file is whole.
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    EXPECT_TRUE(isamtest::present(h, 150));
    EXPECT_EQ(VmxClose(h), 0);
  }
  // The rebuild alike: its map, the map it makes, and the copy of a damaged file it cannot make.
  {
    const DiskAnswers disk([](DiskCall call, const std::string& file) {
      return call != DiskCall::Read && namedLike(file, ".ISM") ? EACCES : 0;
    });
    std::string message;
    int32_t zero = 0, records = 0, indexes = 0;
    EXPECT_EQ(VTRebuild(path + ".isd", message, zero, records, indexes), isam::NoPermission);
    EXPECT_EQ(VTMakeMap(path + ".isd", zero, records), isam::NoPermission);
  }
  {
    // A page of records damaged: only a copy mends it.
    std::fstream isd(path + ".ISD", std::ios::in | std::ios::out | std::ios::binary);
    const auto pages = std::filesystem::file_size(path + ".ISD") / 4096;
    isd.seekp(std::streamoff(pages - 1) * 4096 + 100);
    isd.write("garbled", 7);
  }
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  std::vector<int16_t> scans;
  for (int index : {0, 1})
    scans.push_back(isam::scan(h, {index, {}, {}, false}, [](const std::string&, const Record&) { return true; }).code());
  EXPECT_TRUE(std::ranges::count(scans, int16_t(isam::Corrupt)) == 1 && std::ranges::count(scans, int16_t(isam::Ok)) == 1)
      << "a page whose sum fails is damage";
  EXPECT_EQ(VmxClose(h), 0);
  {
    const DiskAnswers disk([](DiskCall call, const std::string& file) {
      return call == DiskCall::OpenToWrite && namedLike(file, "-rebuild") ? EACCES : 0;
    });
    std::string message;
    int32_t zero = 0, records = 0, indexes = 0;
    EXPECT_EQ(VTRebuild(path + ".isd", message, zero, records, indexes), isam::NoPermission);
    EXPECT_NE(message.find(dir.path.string()), std::string::npos) << message;
    EXPECT_NE(message.find("permesso negato"), std::string::npos) << message;
  }
  std::string message;
  int32_t records = 0, indexes = 0;
  isam::RebuildFindings found;
  const isam::Status rebuilt = VTRebuild(path + ".isd", message, records, indexes, found);
  EXPECT_TRUE(rebuilt == isam::Ok || rebuilt == isam::Corrupt) << rebuilt << " " << message;
  EXPECT_TRUE(found.damagedPages);
}

// Each read of an opening, a find, a walk and a scan failed by the disk in turn, once, as a share
// that lost its server a moment fails it: never told as damage, and the same handle reads on.
TEST(DiskErrors, AReadTheDiskFailsOnceIsNeverDamage) {
  TempDir dir;
  const std::string path = dir.file("2024abmo");
  makeCustomers(path, 200);
  std::map<int16_t, int> answers;
  for (int reads = 0;; ++reads) {
    SCOPED_TRACE(reads);
    ASSERT_LT(reads, 5000) << "the reads never end";
    int left = reads;
    bool failed = false, over = false;
    const DiskAnswers disk([&](DiskCall call, const std::string& file) {
      if (call != DiskCall::Read || !namedLike(file, ".ISD") || failed || over || left-- > 0) return 0;
      failed = true;
      return EIO;
    });
    int32_t h = 0;
    isam::Status st = VmxOpen(path, 0, 3, h, "");
    if (st == isam::Ok) {
      Record r;
      std::string k2, k3;
      const auto step = [&](int16_t answer) {
        if (st == isam::Ok) st = answer;
      };
      step(VmxGet(h, 0, isam::Find, isamtest::numberedKey(100), k2, k3, r).code());
      for (int i = 0; i < 60; ++i) step(VmxGet(h, 1, isam::Next, {}, k2, k3, r).code());
      step(isam::scan(h, {0, {}, {}, false}, [](const std::string&, const Record&) { return true; }).code());
      // The same handle reads on once the disk answers.
      over = true;
      EXPECT_EQ(VmxGet(h, 0, isam::Find, isamtest::numberedKey(199), k2, k3, r), 0);
      EXPECT_EQ(VmxClose(h), 0);
    }
    ++answers[st.code()];
    EXPECT_TRUE(st == isam::Ok || st == isam::IoError) << st;
    if (!failed) break;
  }
  EXPECT_GT(answers[isam::IoError], 0);
}

// A save whose n-th sync the disk fails, for every n: where the change is in the file afterwards
// it was made and the save says so (only the disk's confirmation failed); where it is not, the
// save says it failed. Saved again, it finds the change made rather than making it twice.
TEST(CommitPoint, ASaveIsToldMadeExactlyWhenItIsInTheFile) {
  TempDir dir;
  const std::string a = dir.file("2024abcl"), b = dir.file("2024abfo");
  makeCustomers(a, 60);
  makeCustomers(b, 1);
  enum Save { Put, Delete, Bulk, Unit };
  for (Save save : {Put, Delete, Bulk, Unit}) {
    std::map<int16_t, int> answers;
    for (int syncs = 0;; ++syncs) {
      SCOPED_TRACE(testing::Message() << "save " << save << ", sync " << syncs);
      ASSERT_LT(syncs, 100) << "the syncs never end";
      int32_t ha = 0, hb = 0;
      ASSERT_EQ(VmxOpen(a, 0, 3, ha, ""), 0);
      ASSERT_EQ(VmxOpen(b, 0, 3, hb, ""), 0);
      const std::string key = isamtest::numberedKey(save == Delete ? syncs : 100 * (save + 1) + syncs);
      const auto bulkKey = [&](int i) { return isamtest::numberedKey(1000 + 3 * syncs + i); };
      int left = syncs;
      bool failed = false;
      isam::Status st = isam::Ok;
      {
        const DiskAnswers disk([&](DiskCall call, const std::string&) {
          if (call != DiskCall::Sync || failed || left-- > 0) return 0;
          failed = true;
          return EIO;
        });
        switch (save) {
          case Put: st = VmxPut(ha, key, customer("Nuovo"), isam::InsertOnly); break;
          case Delete: st = VmxDelete(ha, key); break;
          case Bulk:
            st = isam::beginTransaction(ha);
            for (int i = 0; i < 3 && st == isam::Ok; ++i) st = VmxPut(ha, bulkKey(i), customer("Nuovo"), 1);
            st = st == isam::Ok ? isam::commitTransaction(ha) : isam::firstFailure(st, isam::rollbackTransaction(ha));
            break;
          case Unit:
            st = isam::beginUnit({ha, hb});
            if (st == isam::Ok) st = VmxPut(ha, key, customer("Nuovo"), isam::InsertOnly);
            if (st == isam::Ok) st = VmxPut(hb, key, customer("Nuovo"), isam::InsertOnly);
            st = st == isam::Ok ? isam::commitUnit() : isam::firstFailure(st, isam::rollbackUnit());
            break;
        }
      }
      ++answers[st.code()];
      const auto found = [&](int32_t h) {
        Record r;
        std::string k2, k3;
        return VmxGet(h, 0, isam::Find, save == Bulk ? bulkKey(2) : key, k2, k3, r) == 0;
      };
      const bool made = save == Delete ? !found(ha) : found(ha);
      if (save == Unit) {
        EXPECT_EQ(found(hb), made) << "a unit in one file alone";
      }
      if (made) {
        EXPECT_TRUE(st == isam::Ok || st == isam::NotConfirmed) << "the change made, the save said " << st;
      } else {
        EXPECT_TRUE(st != isam::Ok && st != isam::NotConfirmed) << "the change not made, the save said " << st;
      }
      if (st == isam::NotConfirmed && save == Put) {
        EXPECT_EQ(VmxPut(ha, key, customer("Nuovo"), isam::InsertOnly), isam::Duplicate) << "saved twice";
      }
      EXPECT_EQ(VmxClose(ha), 0);
      EXPECT_EQ(VmxClose(hb), 0);
      if (!failed) break;
    }
    EXPECT_GT(answers[isam::NotConfirmed], 0) << "save " << save;
    EXPECT_GT(answers[isam::IoError], 0) << "save " << save;
  }
}

// Another workstation's save into the file, and whether it had to wait for a lock: {status, 1 if it waited}.
std::vector<int16_t> saveElsewhere(const std::string& path, const std::string& key) {
  const auto statuses = isamtest::statusesInChild([&] {
    int32_t h = 0;
    if (const isam::Status st = VmxOpen(path, 0, 3, h, "").code()) return std::vector<int16_t>{st.code(), 0};
    bool waited = false;
    const isam::Status st = isamtest::noticingWaits(waited, [&] { return VmxPut(h, key, customer("Altrove"), 0); });
    return std::vector<int16_t>{st.code(), int16_t(waited)};
  });
  return statuses.value_or(std::vector<int16_t>{-1});
}

// The unlock that ends a save refused by the system (a network file system's lock service): asked
// again, or the file's next call fails until it comes off; never a lock left on the file behind
// a handle that stays idle, keeping every other workstation out.
TEST(FailedUnlock, NeverKeepsOtherWorkstationsOutBehindAnIdleHandle) {
  TempDir dir;
  const std::string path = dir.file("2024abcl");
  makeCustomers(path, 1);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (int refusals : {1, 4}) {
    SCOPED_TRACE(refusals);
    int left = refusals;
    {
      const DiskAnswers disk([&](DiskCall call, const std::string&) { return call == DiskCall::Unlock && left-- > 0 ? ENOLCK : 0; });
      EXPECT_EQ(VmxPut(h, isamtest::numberedKey(refusals), customer("Qui"), 0), 0);
    }
    EXPECT_LT(left, 0) << "the unlock was never refused";
    EXPECT_EQ(saveElsewhere(path, isamtest::numberedKey(100 + refusals)), (std::vector<int16_t>{0, 0}));
  }
  // Refused until the system gives in: the save is made but not confirmed, the file's next call
  // fails while the lock stays, and once it comes off the others save at once.
  bool refusing = true;
  const DiskAnswers disk([&](DiskCall call, const std::string&) { return call == DiskCall::Unlock && refusing ? ENOLCK : 0; });
  EXPECT_EQ(VmxPut(h, isamtest::numberedKey(10), customer("Qui"), 0), isam::NotConfirmed);
  Record r;
  std::string k2, k3;
  EXPECT_EQ(VmxGet(h, 0, isam::Find, isamtest::numberedKey(10), k2, k3, r), isam::IoError);
  refusing = false;
  EXPECT_TRUE(isamtest::present(h, 10));
  EXPECT_EQ(saveElsewhere(path, isamtest::numberedKey(110)), (std::vector<int16_t>{0, 0}));
  EXPECT_EQ(VmxClose(h), 0);
}

// The same refused by the system itself: SQLite takes a file whose whole-file unlock failed for
// unlocked, so asking its unlock again asks the system nothing; the lock must still come off.
TEST(FailedUnlock, RefusedByTheSystemTheLockStillComesOff) {
  TempDir dir;
  const std::string path = dir.file("2024abcl");
  makeCustomers(path, 1);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  for (int refusals : {1, 3}) {
    SCOPED_TRACE(refusals);
    wholeUnlocksRefused = 0;
    wholeUnlocksToRefuse = refusals;
    EXPECT_EQ(VmxPut(h, isamtest::numberedKey(refusals), customer("Qui"), 0), 0);
    wholeUnlocksToRefuse = 0;
    EXPECT_EQ(wholeUnlocksRefused, refusals);
    // Another workstation saves at once, without waiting on a lock left behind.
    EXPECT_EQ(saveElsewhere(path, isamtest::numberedKey(100 + refusals)), (std::vector<int16_t>{0, 0}));
  }
  // Refused for good: made, not confirmed; the next call fails while the lock stays, and once
  // the system lets go the others save at once.
  wholeUnlocksToRefuse = 1000;
  EXPECT_EQ(VmxPut(h, isamtest::numberedKey(10), customer("Qui"), 0), isam::NotConfirmed);
  Record r;
  std::string k2, k3;
  EXPECT_EQ(VmxGet(h, 0, isam::Find, isamtest::numberedKey(10), k2, k3, r), isam::IoError);
  wholeUnlocksToRefuse = 0;
  EXPECT_TRUE(isamtest::present(h, 10));
  EXPECT_EQ(saveElsewhere(path, isamtest::numberedKey(110)), (std::vector<int16_t>{0, 0}));
  EXPECT_EQ(VmxClose(h), 0);
}

} // namespace
