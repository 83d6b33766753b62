// Damaged files: a walk and a scan pass a record they cannot decode; a rebuild salvages every
// record it can read from a file with damaged pages, names what it lost and keeps the original;
// a create killed half-way leaves nothing or a whole empty file; whatever lies in a map's place
// gets a status.
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <csignal>
#include <fstream>
#include <functional>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using isam::Record;
using isamtest::execSql;
using isamtest::TempDir;

namespace {

TEST(DamagedRecord, AWalkAndAScanPassARecordTheyCannotDecode) {
  TempDir dir;
  const std::string path = dir.file("tt");
  ASSERT_EQ(VmxCreate(path, 4, 0, 0, 0, "x4$,$"), 0);
  // Primary-key order 1..6; the index on field 1 runs the other way.
  const std::vector<std::string> keys = {" 1", " 2", " 3", " 4", " 5", " 6"};
  {
    int32_t h;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    for (size_t i = 0; i < keys.size(); ++i)
      ASSERT_EQ(VmxPut(h, keys[i], {std::string(1, char('Z' - i)), std::string("x")}, 1), 0);
    EXPECT_EQ(VmxClose(h), 0);
  }
  for (const std::string bad : {" 1", " 3", " 6"}) {
    ASSERT_TRUE(execSql(path + ".ISD", "UPDATE records SET d = x'0102' WHERE k = '" + bad + "'"));
    int32_t h;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    for (int index : {0, 1})
      for (int mode : {isam::Next, isam::Previous}) {
        std::vector<std::string> expected = keys;
        if (index == 1) std::reverse(expected.begin(), expected.end());
        if (mode == isam::Previous) std::reverse(expected.begin(), expected.end());
        std::vector<std::string> got;
        Record r;
        std::string k2, k3;
        EXPECT_EQ(VmxBOF(h, index), 0);
        // After the last: the find of a key no record has positions the walk.
        if (mode == isam::Previous) {
          EXPECT_NE(VmxGet(h, index, isam::Find, "~~~~", k2, k3, r), isam::Ok);
        }
        for (isam::Status st; (st = VmxGet(h, index, mode, {}, k2, k3, r)) != isam::NotFound && got.size() < 10;)
          got.push_back(st == 0 ? k3 : st == isam::Corrupt && k3.empty() ? "(20)" : "?");
        std::replace(expected.begin(), expected.end(), bad, std::string("(20)"));
        EXPECT_EQ(got, expected) << "record" << bad << " index " << index << " mode " << mode;
      }
    std::vector<std::string> scanned;
    EXPECT_EQ(isam::scan(h, {0, {}, {}, false},
                         [&](const std::string& k, const Record&) {
                           scanned.push_back(k);
                           return true;
                         }),
              isam::Corrupt);
    EXPECT_EQ(scanned.size(), keys.size() - 1);
    EXPECT_EQ(VmxClose(h), 0);
    ASSERT_TRUE(execSql(path + ".ISD", "DELETE FROM records WHERE k = '" + bad + "'"));
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    ASSERT_EQ(VmxPut(h, bad, {std::string(1, char('Z' - (bad[1] - '1'))), std::string("x")}, 1), 0);
    EXPECT_EQ(VmxClose(h), 0);
  }
}

} // namespace

namespace {

// How a child that runs `body` under this process's trace ended, when this process kills it as
// it is about to make system call number `call` (from 0, counted from where the child stopped to
// be traced, just before `body`).
enum class Traced { Killed, Ended, Untraceable };
template <typename F> Traced killedBeforeSystemCall(int call, F body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(99);
    raise(SIGSTOP);
    body();
    _exit(0);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status) ||
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return Traced::Untraceable;
  }
  int entered = 0, signal = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
    signal = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return Traced::Ended;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // A signal on its way to the child (SIGSTOP was its own: it has been had).
      if (WSTOPSIG(status) != SIGSTOP) signal = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0 || info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
    if (entered++ == call) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return Traced::Killed;
    }
  }
}

// A child creates the file and is killed before each of the system calls it makes in turn, so
// at every point where what it has done on disk differs: before the first, between the three
// files' renames and link, after the last. Afterwards the file is either not there at all (open
// says 13 and a create makes it) or whole and empty, and a kill of the file leaves nothing of it;
// both happen.
TEST(KilledCreate, LeavesNothingOrAWholeEmptyFile) {
  TempDir dir;
  const std::string path = dir.file("2024abra");
  const std::string tmpl = "x8$,$,#,x13$,A13#";
  int absent = 0, whole = 0;
  for (int call = 0;; ++call) {
    SCOPED_TRACE(call);
    ASSERT_LT(call, 5000) << "a create never ends";
    const Traced ended = killedBeforeSystemCall(call, [&] { _exit(VmxCreate(path, 8, 0, 0, 0, tmpl).code()); });
    ASSERT_NE(ended, Traced::Untraceable) << "this system does not let a test trace its child";
    int32_t h;
    isam::Status st = VmxOpen(path, 0, 3, h, "");
    if (st == isam::FileMissing) {
      ASSERT_EQ(ended, Traced::Killed);
      ++absent;
      ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, tmpl), 0);
      st = VmxOpen(path, 0, 3, h, "");
    } else if (ended == Traced::Killed) {
      ++whole;
    }
    ASSERT_EQ(st, 0);
    std::string text, k2, k3;
    int keyLength = 0;
    ASSERT_TRUE(isam::fileLayout(h, text, keyLength));
    EXPECT_EQ(text, tmpl);
    Record r;
    EXPECT_EQ(VmxGet(h, 0, isam::Next, {}, k2, k3, r), isam::NotFound);
    EXPECT_EQ(VmxPut(h, "1", isamtest::sampleRecord([&] { isam::Template t; EXPECT_TRUE(isam::Template::parse(tmpl, t)); return t; }(), "a", 1), 1), 0);
    EXPECT_EQ(VmxClose(h), 0);
    // A kill of the file clears whatever a killed create left.
    ASSERT_EQ(VmxKill(path), 0);
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) ADD_FAILURE() << e.path();
    if (ended == Traced::Ended) break;
  }
  EXPECT_GT(absent, 0);
  EXPECT_GT(whole, 0);
  RecordProperty("absent", absent);
  RecordProperty("whole", whole);
}

} // namespace

namespace {

const std::string kSalvageTemplate = "x6$,$,#";

std::string salvageKey(int i) { return i == 0 ? std::string("NUL\0key", 7) : " " + std::to_string(i); }
Record salvageRecord(int i) {
  return {"P" + std::to_string(i % 37), "Movimento numero " + std::to_string(i) + " del registro", i * 1.25};
}

std::map<std::string, Record> readAll(const std::string& path) {
  std::map<std::string, Record> out;
  int32_t h;
  if (VmxOpen(path, 0, 3, h, "") != 0) return out;
  // What the scan hands over is what is compared; a damaged file ends it with 20, as expected.
  const isam::Status ended = isam::scan(h, {0, {}, {}, false}, [&](const std::string& k, const Record& r) {
    out[k] = r;
    return true;
  });
  EXPECT_TRUE(ended == isam::Ok || ended == isam::Corrupt) << ended;
  EXPECT_EQ(VmxClose(h), 0);
  return out;
}

// Keys SQLite itself can still find one by one in the damaged file: the least a salvage brings back.
std::set<std::string> findableKeys(const std::string& isd, int count) {
  std::set<std::string> out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READONLY, isam::detail::vfsName());
  isam::detail::registerEngineSql(db);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT k FROM records WHERE k = ?1", -1, &st, nullptr) == SQLITE_OK)
    for (int i = 0; i <= count; ++i) {
      isam::detail::bindText(st, 1, salvageKey(i));
      if (sqlite3_step(st) == SQLITE_ROW) out.insert(salvageKey(i));
      sqlite3_reset(st);
    }
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  return out;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void overwritePage(const std::string& isd, int page, bool zeros) {
  std::string bytes(4096, '\0');
  std::mt19937 rng(static_cast<unsigned>(page));
  if (!zeros)
    for (char& c : bytes) c = static_cast<char>(rng());
  std::fstream f(isd, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(std::streamoff(page - 1) * 4096);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(Rebuild, SalvagesEveryReadableRecordOfADamagedFileAndNamesTheLoss) {
  enum Damage { GarbledLeaf, ZeroLeaf, GarbledInner, GarbledIndex, Truncated };
  struct Case {
    const char* name;
    Damage damage;
    bool loses;
  };
  const int count = 2000;
  for (const Case& c : std::vector<Case>{{"garbled leaf page", GarbledLeaf, true},
                                         {"page of zeros", ZeroLeaf, true},
                                         {"garbled inner page", GarbledInner, true},
                                         {"garbled index page", GarbledIndex, false},
                                         {"truncated file", Truncated, true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("2024abiv"), isd = path + ".ISD";
    ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, kSalvageTemplate), 0);
    {
      int32_t h;
      ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
      EXPECT_EQ(isam::beginTransaction(h), 0);
      for (int i = 0; i <= count; ++i) ASSERT_EQ(VmxPut(h, salvageKey(i), salvageRecord(i), 1), 0);
      ASSERT_EQ(isam::commitTransaction(h), 0);
      EXPECT_EQ(VmxClose(h), 0);
    }
    const std::vector<int> leaves = isamtest::pagesOf(isd, "records", "leaf");
    const std::vector<int> inner = isamtest::pagesOf(isd, "records", "internal");
    const std::vector<int> indexLeaves = isamtest::pagesOf(isd, "ix1", "leaf");
    ASSERT_GT(leaves.size(), 10u);
    ASSERT_FALSE(inner.empty());
    int damagedPage = 0;
    switch (c.damage) {
      case GarbledLeaf: damagedPage = leaves[leaves.size() / 2]; break;
      case ZeroLeaf: damagedPage = leaves[leaves.size() / 3]; break;
      case GarbledInner: damagedPage = inner.front(); break;
      case GarbledIndex: damagedPage = indexLeaves[indexLeaves.size() / 2]; break;
      case Truncated: std::filesystem::resize_file(isd, std::filesystem::file_size(isd) * 3 / 4 / 4096 * 4096); break;
    }
    if (damagedPage) overwritePage(isd, damagedPage, c.damage == ZeroLeaf);
    const std::string damaged = fileBytes(isd);
    const std::set<std::string> findable = findableKeys(isd, count);

    std::string message;
    int32_t zero = 0, records = 0, indexes = 0;
    const isam::Status st = VTRebuild(path + ".isd", message, zero, records, indexes);

    const auto back = readAll(path);
    std::vector<std::string> lost;
    for (int i = 0; i <= count; ++i) {
      const auto it = back.find(salvageKey(i));
      if (it == back.end()) lost.push_back(salvageKey(i));
      else EXPECT_EQ(it->second, salvageRecord(i)) << i;
    }
    EXPECT_EQ(back.size() + lost.size(), size_t(count + 1)); // nothing invented
    for (const auto& k : findable) EXPECT_TRUE(back.count(k)) << k;
    EXPECT_EQ(records, static_cast<int32_t>(back.size()));
    EXPECT_EQ(!lost.empty(), c.loses);
    // The index is made again from the records.
    {
      int32_t h;
      ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
      size_t indexed = 0;
      EXPECT_EQ(isam::scan(h, {1, {}, {}, false},
                           [&](const std::string& k, const Record& r) {
                             indexed += back.count(k) && std::get<std::string>(r[0]) == std::get<std::string>(back.at(k)[0]);
                             return true;
                           }),
                0);
      EXPECT_EQ(indexed, back.size());
      EXPECT_EQ(VmxPut(h, " 99999", salvageRecord(99999), 1), 0);
      EXPECT_EQ(VmxClose(h), 0);
    }
    std::vector<std::string> others;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
      const std::string name = e.path().filename().string();
      if (name != "2024abiv.ISD" && name != "2024abiv.ISF" && name != "2024abiv.ISM") others.push_back(name);
    }
    if (damagedPage) {
      EXPECT_NE(message.find("Pagine danneggiate: " + std::to_string(damagedPage)), std::string::npos) << message;
    }
    if (!c.loses) {
      EXPECT_EQ(st, 0);
      // Nothing was lost, and the page whose checksum failed is named.
      EXPECT_EQ(message, "Pagine danneggiate: " + std::to_string(damagedPage));
      EXPECT_EQ(others, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(st, isam::Corrupt);
    EXPECT_EQ(message.rfind("Record persi: ", 0), 0u) << message;
    EXPECT_NE(message.find("pagin"), std::string::npos) << message;
    if (lost.size() <= 20) {
      for (const auto& k : lost) EXPECT_NE(message.find('"' + k + '"'), std::string::npos) << k << " in " << message;
    }
    // The damaged set is kept beside the file, named in the message, under a name no "*.IS?"
    // matches.
    const std::string aside = "2024abiv.ISD.guasto-";
    ASSERT_EQ(std::count_if(others.begin(), others.end(), [&](const std::string& n) { return n.rfind(aside, 0) == 0; }), 1);
    const std::string asideName = *std::find_if(others.begin(), others.end(), [&](const std::string& n) { return n.rfind(aside, 0) == 0; });
    EXPECT_NE(message.find("originale conservato in " + asideName), std::string::npos) << message;
    EXPECT_EQ(fileBytes(dir.file(asideName)), damaged);
  }
}

TEST(Rebuild, AKeyHoldingANulByteIsReindexed) {
  TempDir dir;
  const std::string path = dir.file("nx");
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, kSalvageTemplate), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(VmxPut(h, salvageKey(0), salvageRecord(5), 1), 0);
  ASSERT_EQ(VmxPut(h, salvageKey(1), salvageRecord(6), 1), 0);
  EXPECT_EQ(VmxClose(h), 0);
  ASSERT_TRUE(execSql(path + ".ISD", "UPDATE records SET i1 = 'zz'"));
  std::string message;
  int32_t zero = 0, records, indexes;
  ASSERT_EQ(VTRebuild(path + ".isd", message, zero, records, indexes), 0);
  EXPECT_EQ(message, "-EOF-,");
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  Record r;
  std::string k2, k3;
  ASSERT_EQ(VmxGet(h, 1, isam::Find, "P5", k2, k3, r), 0);
  EXPECT_EQ(k3, salvageKey(0));
  EXPECT_EQ(VmxClose(h), 0);
}

// Whatever lies where a map should (a map with a tail without end, a link to an endless device, a
// FIFO nobody writes, a folder) gets a status from the opening, the reading tools' opening and
// the rebuild, having read no more than a map can hold; the map is made again where it is a
// plain file, and anything else is left as it is, refused by name.
TEST(PlantedMap, AnythingInAMapsPlaceAnswersAStatus) {
  TempDir dir;
  const std::string path = dir.file("pm"), map = path + ".ISM";
  ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, "x8$,$"), 0);
  const std::string good = [&] {
    std::ifstream in(map);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  struct Case {
    const char* name;
    std::function<void()> plant;
    bool plainFile;
  };
  const auto withTail = [&](uintmax_t size) {
    return [&, size] {
      std::ofstream(map, std::ios::trunc) << good;
      std::filesystem::resize_file(map, size);
    };
  };
  const std::vector<Case> cases = {
      {"a map followed by 100 MB of zeros", withTail(uintmax_t(100) << 20), true},
      {"a sparse map of 5 GiB", withTail(uintmax_t(5) << 30), true},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", map); }, false},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(map.c_str(), 0666), 0); }, false},
      {"a folder", [&] { std::filesystem::create_directory(map); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(map);
    c.plant();
    const auto statuses = isamtest::statusesInChild([&] {
      int32_t h = 0, zero = 0, c1 = 0, c2 = 0;
      std::string message;
      return std::vector<int16_t>{VmxOpen(path, 0, 3, h, "").code(), isam::openForReading(path, h).code(),
                                  VTRebuild(path + ".isd", message, zero, c1, c2).code()};
    });
    ASSERT_TRUE(statuses) << "it ended the process or waited without end";
    EXPECT_EQ(*statuses, std::vector<int16_t>(3, isam::DamagedMap));
    int32_t zero = 0, count = 0;
    if (c.plainFile) {
      ASSERT_EQ(VTMakeMap(path + ".isd", zero, count), 0);
      int32_t h = 0;
      ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
      EXPECT_EQ(VmxClose(h), 0);
    } else {
      const auto made = isamtest::statusesInChild([&] { return std::vector<int16_t>{VTMakeMap(path + ".isd", zero, count).code()}; });
      ASSERT_TRUE(made) << "making the map again ended the process or waited without end";
      EXPECT_EQ(*made, std::vector<int16_t>{isam::IoError});
      EXPECT_FALSE(std::filesystem::is_regular_file(map));
    }
  }
}

// The map holds the longest template the engine takes; a longer one is refused when the file is
// made.
TEST(PlantedMap, TheLongestTemplateIsMappedAndALongerOneRefused) {
  TempDir dir;
  const std::string longest = std::string(isam::kLongestTemplate - 1, ',') + "$";
  ASSERT_EQ(VmxCreate(dir.file("lt"), 8, 0, 0, 0, longest), 0);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(dir.file("lt"), 0, 3, h, ""), 0);
  EXPECT_EQ(VmxClose(h), 0);
  EXPECT_EQ(VmxCreate(dir.file("lu"), 8, 0, 0, 0, "," + longest), isam::BadArgument);
  EXPECT_FALSE(std::filesystem::exists(dir.file("lu.ISD")));
}

} // namespace

// Whatever lies where a file's journal should (a FIFO nobody writes, a link to a device, a folder,
// a journal of junk with a sparse tail of 5 GiB) gets a status from the opening, a put, the
// reading tools and the rebuild, none of them waiting without end or writing what the journal
// claims to hold: the rebuild keeps a journal it sets aside as it is, linked, not copied.
TEST(PlantedJournal, AnythingInAJournalsPlaceAnswersAStatus) {
  TempDir dir;
  const std::string path = dir.file("pj"), journal = path + ".ISF";
  using namespace isam;
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::vector<int16_t> statuses; // open, find, put, close, open for reading, page sums, rebuild
  };
  const std::vector<Case> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(journal.c_str(), 0666), 0); }, {Ok, Ok, IoError, Ok, Ok, Ok, IoError}},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", journal); },
       {Ok, Ok, IoError, Ok, Ok, Ok, IoError}},
      {"a folder", [&] { std::filesystem::create_directory(journal); }, {IoError, -1, -1, -1, IoError, Ok, IoError}},
      {"junk with a sparse tail of 5 GiB",
       [&] {
         std::ofstream(journal, std::ios::trunc) << "x";
         std::filesystem::resize_file(journal, uintmax_t(5) << 30);
       },
       {Corrupt, -1, -1, -1, IoError, Ok, Ok}},
  };
  // What the calls wrote, in MiB: /proc's count of the bytes handed to write calls.
  const auto mibWritten = [] {
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value)
      if (name == "wchar:") return value >> 20;
    return uint64_t(0);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* extension : {".ISD", ".ISM", ".ISF"}) std::filesystem::remove_all(path + extension);
    ASSERT_EQ(VmxCreate(path, 8, 0, 0, 0, kSalvageTemplate), 0);
    int32_t h = 0;
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    ASSERT_EQ(VmxPut(h, salvageKey(0), salvageRecord(5), 1), 0);
    ASSERT_EQ(VmxClose(h), 0);
    std::filesystem::remove(journal);
    c.plant();
    const auto statuses = isamtest::statusesInChild([&] {
      const uint64_t before = mibWritten();
      int32_t h = 0, reading = 0, zero = 0, records = 0, indexes = 0;
      std::string message, k2, k3;
      Record r;
      std::vector<uint32_t> failing;
      const isam::Status opened = VmxOpen(path, 0, 3, h, "");
      const isam::Status found = opened ? int16_t(-1) : VmxGet(h, 0, Find, salvageKey(0), k2, k3, r).code();
      const isam::Status put = opened ? int16_t(-1) : VmxPut(h, salvageKey(1), salvageRecord(6), 1).code();
      const isam::Status closed = opened ? int16_t(-1) : VmxClose(h).code();
      std::vector<int16_t> out{opened.code(), found.code(), put.code(), closed.code(), openForReading(path, reading).code(), pagesFailingChecksum(path, failing).code(),
                               VTRebuild(path + ".isd", message, zero, records, indexes).code()};
      out.push_back(int16_t(std::min<uint64_t>(mibWritten() - before, INT16_MAX)));
      return out;
    });
    ASSERT_TRUE(statuses) << "it ended the process or waited without end";
    ASSERT_EQ(statuses->size(), 8u);
    EXPECT_EQ(std::vector<int16_t>(statuses->begin(), statuses->end() - 1), c.statuses);
    EXPECT_LT(statuses->back(), 16) << "MiB written";
    if (c.statuses.back() != Ok) continue;
    // Mended by the rebuild: the record is there.
    ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    Record r;
    std::string k2, k3;
    EXPECT_EQ(VmxGet(h, 0, Find, salvageKey(0), k2, k3, r), 0);
    EXPECT_EQ(VmxClose(h), 0);
  }
}
