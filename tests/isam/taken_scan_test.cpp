// Scans that take their range whole before the visitor sees it: the same records as the walk,
// from memory or spilled to a temporary file; no read lock kept while the visitor works (except
// where the handle reads under one transaction anyway); one whole state of the file per scan
// while other processes commit beside it, between the parts of the take among other times.
#include "isam/scan.h"
#include "isam/snapshot.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <random>
#include <new>
#include <set>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

using isam::Record;
using isam::ScanRange;
using isamtest::child;
using isamtest::numberedKey;
using isamtest::TempDir;
using isamtest::waitExit;

namespace {

// Field 1 a party indexed on 4 characters, few values so that long runs of equal index values
// fill many pieces; field 2 an amount; field 3 a tag with few values, for matches; field 4 a
// note, now and then longer than a piece of a scan whose memory bound a test has lowered.
const std::string kTakenScanTemplate = "x4$,&,$,$";
const int kRecords = 10240;
constexpr int32_t kAmount = 100;

std::string partyOf(int i) { return "P" + std::to_string(i % 3); }
std::string tagOf(int i) { return i % 7 == 0 ? "A" : "B"; }
std::string noteOf(int i) { return i % 1000 == 0 ? std::string(6000, char('a' + i / 1000 % 26)) : "n" + std::to_string(i); }
Record recordOf(int i, int32_t amount = kAmount) { return {partyOf(i), amount, tagOf(i), noteOf(i)}; }
// A record of a party after every other, beyond the ranges the tests scan by party.
Record outsideRecord() { return {std::string("Z9"), kAmount, std::string("B"), std::string()}; }

struct BigFile {
  TempDir dir;
  std::string path = dir.file("mb");
  int32_t h = 0;
  explicit BigFile(int records = kRecords) {
    EXPECT_EQ(VmxCreate(path, 8, 0, 0, 0, kTakenScanTemplate), 0);
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    EXPECT_EQ(isam::beginTransaction(h), 0);
    for (int i = 1; i <= records; ++i) EXPECT_EQ(VmxPut(h, numberedKey(i), recordOf(i), isam::InsertOnly), 0);
    EXPECT_EQ(isam::commitTransaction(h), 0);
  }
  ~BigFile() { isam::closeWhenFree(h); } // a visitor may have closed it already
};

struct Seen {
  std::vector<std::string> keys;
  std::vector<Record> records;
  int64_t sum = 0;
  void add(const std::string& key, const Record& r) {
    keys.push_back(key);
    records.push_back(r);
    sum += std::get<int32_t>(r[1]);
  }
  bool operator==(const Seen& o) const { return keys == o.keys && records == o.records; }
};

// Reads through a pipe with a time-out (a child that never answers fails the test instead of
// hanging it).
struct Channel {
  int fd[2] = {-1, -1};
  Channel() { EXPECT_EQ(pipe(fd), 0); }
  ~Channel() {
    ::close(fd[0]);
    ::close(fd[1]);
  }
  void send(char c) const { EXPECT_EQ(::write(fd[1], &c, 1), 1); }
  // The byte received, or 0 after `seconds` without one.
  char receive(int seconds = 60) const {
    char c = 0;
    return receiveBytes(&c, 1, seconds) ? c : 0;
  }
  // Whether a byte waits to be read.
  bool waiting() const {
    pollfd p{fd[0], POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }
  template <typename T> void sendValue(const T& value) const {
    EXPECT_EQ(::write(fd[1], &value, sizeof value), ssize_t(sizeof value));
  }
  template <typename T> [[nodiscard]] std::optional<T> receiveValue(int seconds = 60) const {
    T value;
    if (!receiveBytes(&value, sizeof value, seconds)) return std::nullopt;
    return value;
  }

 private:
  bool receiveBytes(void* to, size_t size, int seconds) const {
    pollfd p{fd[0], POLLIN, 0};
    return ::poll(&p, 1, seconds * 1000) == 1 && ::read(fd[0], to, size) == ssize_t(size);
  }
};

// TMPDIR set for the life of the object, as it was afterwards.
struct TempFolderSetting {
  std::optional<std::string> old;
  explicit TempFolderSetting(const std::string& folder) {
    if (const char* v = std::getenv("TMPDIR")) old = v;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TempFolderSetting() {
    if (old) {
      ::setenv("TMPDIR", old->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
};

// The scans' memory bound lowered for the life of the object.
struct MemoryBound {
  size_t old;
  explicit MemoryBound(size_t bytes) : old(isam::detail::setScanMemoryBound(bytes)) {}
  ~MemoryBound() { isam::detail::setScanMemoryBound(old); }
};

// Every kind of range, forward and backward, by key and by index, matched or not: the records of
// the walk, exactly and in order, whether the scan keeps its rows in memory, spills all but a few
// to a temporary file (which leaves nothing in the folder), or cannot make one and keeps them all
// in memory.
TEST(TakenScan, GivesTheWalksRecordsFromMemoryAndFromItsTemporaryFile) {
  BigFile f;
  // The walk's records of a range, filtered as the scan filters them; a backward scan gives them
  // the other way round.
  auto walked = [&](const ScanRange& range, const std::string& tag) {
    Seen out;
    Record r;
    std::string k2, k3;
    EXPECT_EQ(VmxBOF(f.h, range.index), 0);
    while (VmxGet(f.h, range.index, isam::Next, {}, k2, k3, r) == 0) {
      if (range.from && isam::detail::compareKeys(k2, *range.from) < 0) continue;
      if (range.to && isam::detail::compareKeys(k2, *range.to) > 0) continue;
      if (range.wantedKeys && !range.wantedKeys(k3)) continue;
      if (!tag.empty() && std::get<std::string>(r[2]) != tag) continue;
      out.add(k3, r);
    }
    if (range.backward) {
      std::reverse(out.keys.begin(), out.keys.end());
      std::reverse(out.records.begin(), out.records.end());
    }
    return out;
  };
  auto scanned = [&](int32_t h, const ScanRange& range, const std::string& tag) {
    Seen out;
    std::vector<isam::FieldMatch> match;
    if (!tag.empty()) match.push_back({3, tag});
    EXPECT_EQ(isam::scan(h, range, match, [&](const std::string& key, const Record& r) {
                out.add(key, r);
                return true;
              }),
              0);
    return out;
  };
  const auto everyThird = [](std::string_view key) { return key.back() % 3 == 0; };
  struct Case {
    const char* name;
    ScanRange range;
    std::string tag;
  };
  const Case cases[] = {
      {"primary key", {0, {}, {}, false}, ""},
      {"primary key backward", {0, {}, {}, true}, ""},
      {"primary key, bounded", {0, numberedKey(100), numberedKey(kRecords - 100), false}, ""},
      {"party", {1, {}, {}, false}, ""},
      {"party backward", {1, {}, {}, true}, ""},
      {"two parties", {1, "P1", "P2", false}, ""},
      {"two parties backward", {1, "P0", "P1", true}, ""},
      {"party, wanted keys", {1, {}, {}, false, everyThird}, ""},
      {"primary key matching the tag", {0, {}, {}, false}, "A"},
      {"party matching the tag", {1, {}, {}, false}, "B"},
      {"one party matching the tag", {1, "P1", "P1", false}, "B"},
  };
  std::vector<Seen> expected;
  for (const Case& c : cases) expected.push_back(walked(c.range, c.tag));
  // A second handle matches on the stored bytes, where the engine could not make its own index.
  int32_t second = 0;
  ASSERT_EQ(VmxOpen(f.path, 0, 3, second, ""), 0);
  isam::setDiskFullFault(true);
  const Seen storedMatch = scanned(second, {1, {}, {}, true}, "B");
  isam::setDiskFullFault(false);
  EXPECT_TRUE(storedMatch == walked({1, {}, {}, true}, "B"));

  TempDir spillFolder;
  const std::string noFolder = spillFolder.file("none");
  struct Round {
    const char* name;
    size_t bound;       // 0: the scans' own
    const std::string* folder;
    bool spills;
  };
  const Round rounds[] = {
      {"in memory", 0, &spillFolder.path.native(), false},
      {"spilled", 16 << 10, &spillFolder.path.native(), true},
      {"no temporary file to be had", 16 << 10, &noFolder, false},
  };
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.name);
    const TempFolderSetting folder(*round.folder);
    const MemoryBound bound(round.bound);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const size_t spilledBefore = isam::detail::scanTemporaryUse().spilled;
      EXPECT_TRUE(scanned(f.h, cases[i].range, cases[i].tag) == expected[i]) << cases[i].name;
      EXPECT_EQ(isam::detail::scanTemporaryUse().spilled > spilledBefore, round.spills) << cases[i].name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(spillFolder.path));
  }
  EXPECT_EQ(VmxClose(second), 0);
}

// Another connection that never waits: whether it can commit at this moment shows whether
// anybody holds a read lock on the file.
struct Committer {
  sqlite3* db = nullptr;
  isam::Template tmpl;
  explicit Committer(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2((path + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
    isam::detail::registerEngineSql(db);
    EXPECT_TRUE(isam::Template::parse(kTakenScanTemplate, tmpl));
  }
  ~Committer() { sqlite3_close_v2(db); }
  bool put(int i, const Record& r) { return commit({{i, r}}); }
  // The records numbered as given, written as they are given, in one transaction.
  [[nodiscard]] bool commit(const std::vector<std::pair<int, Record>>& records) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO records(k, d, i1) VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    for (const auto& [i, r] : records) {
      const std::string key = numberedKey(i), blob = isam::detail::encodeRecord(tmpl, r);
      isam::detail::bindText(st, 1, key);
      sqlite3_bind_blob(st, 2, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
      isam::detail::bindText(st, 3, isam::detail::indexValue(tmpl, r, 1));
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!committed) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return committed;
  }
};

// The visitor's work never keeps another connection from committing, and what it commits is not
// in the scan under way but in the next one; under a hold or inside a bulk transaction the handle
// keeps reading under its one transaction, as it did before.
TEST(TakenScan, AVisitorKeepsNoWriterOutUnlessTheHandleReadsUnderOneTransaction) {
  BigFile f;
  Committer other(f.path);
  int extra = kRecords;
  auto scanCommitting = [&](int16_t expected) {
    std::vector<bool> committed;
    Seen seen;
    EXPECT_EQ(isam::scan(f.h, {1, {}, {}, false},
                         [&](const std::string& key, const Record& r) {
                           seen.add(key, r);
                           if (seen.keys.size() % 1000 == 1) {
                             committed.push_back(other.put(extra + 1, recordOf(extra + 1)));
                             if (committed.back()) ++extra;
                           }
                           return true;
                         }),
              expected);
    return std::make_pair(committed, seen);
  };

  const auto [plain, seen] = scanCommitting(0);
  EXPECT_EQ(plain, std::vector<bool>(plain.size(), true));
  EXPECT_EQ(seen.keys.size(), size_t(kRecords));
  EXPECT_EQ(seen.sum, int64_t(kRecords) * kAmount);
  const auto [again, seenAgain] = scanCommitting(0);
  EXPECT_EQ(seenAgain.keys.size(), size_t(kRecords + plain.size()));

  ASSERT_EQ(isam::holdReads(f.h), 0);
  const auto held = scanCommitting(0).first;
  EXPECT_EQ(held, std::vector<bool>(held.size(), false));
  ASSERT_EQ(isam::releaseReads(f.h), 0);

  ASSERT_EQ(isam::beginTransaction(f.h), 0);
  const auto bulk = scanCommitting(0).first;
  EXPECT_EQ(bulk, std::vector<bool>(bulk.size(), false));
  ASSERT_EQ(isam::rollbackTransaction(f.h), 0);

  // A visitor may write through the scanning handle and scan again on it.
  int visited = 0, inner = 0;
  EXPECT_EQ(isam::scan(f.h, {0, {}, {}, false},
                       [&](const std::string& key, const Record&) {
                         if (++visited % 1000 == 0) {
                           EXPECT_EQ(VmxPut(f.h, key, recordOf(visited, kAmount + 1), isam::Rewrite), 0);
                           EXPECT_EQ(isam::scan(f.h, {0, numberedKey(1), numberedKey(5), false},
                                                [&](const std::string&, const Record&) { return ++inner, true; }),
                                     0);
                         }
                         return true;
                       }),
            0);
  EXPECT_EQ(visited, extra);
  EXPECT_EQ(inner, 5 * (extra / 1000));
}

// Another process, told by the scan's visitor, commits a unit that moves an amount from a record
// already visited to one still ahead and adds one after the last; the visitor waits for its
// answer. The scan goes on to its end in the state it was taken in, never a sum that saw half of
// the move; the next one sees all of it.
TEST(TakenScan, AUnitCommittedWhileTheVisitorWorksIsInTheNextScanWhole) {
  BigFile f;
  const int from = 3, to = kRecords - 3, added = kRecords + 1;
  Channel ask, answer;
  const pid_t mover = child([&] {
    int32_t w;
    if (VmxOpen(f.path, 0, 3, w, "").code() || ask.receive() != 'm') _exit(1);
    isam::Status st = isam::beginUnit({w});
    if (!st) st = VmxPut(w, numberedKey(from), recordOf(from, kAmount - 5), isam::Rewrite).code();
    if (!st) st = VmxPut(w, numberedKey(to), recordOf(to, kAmount + 5), isam::Rewrite).code();
    if (!st) st = VmxPut(w, numberedKey(added), recordOf(added), isam::InsertOnly).code();
    st = st ? st : isam::commitUnit().code();
    answer.send(st == 0 ? 'y' : 'n');
    _exit(0);
  });
  auto scanned = [&](bool moving) {
    Seen seen;
    char answered = 0;
    EXPECT_EQ(isam::scan(f.h, {0, {}, {}, false},
                         [&](const std::string& key, const Record& r) {
                           seen.add(key, r);
                           if (moving && seen.keys.size() == 100) {
                             ask.send('m');
                             answered = answer.receive();
                           }
                           return true;
                         }),
              0);
    if (moving) {
      EXPECT_EQ(answered, 'y') << "the unit could not commit while the visitor worked";
    }
    return seen;
  };
  const Seen during = scanned(true);
  EXPECT_EQ(waitExit(mover), 0);
  EXPECT_EQ(during.keys.size(), size_t(kRecords));
  EXPECT_EQ(during.sum, int64_t(kRecords) * kAmount);
  EXPECT_EQ(std::get<int32_t>(during.records[to - 1][1]), kAmount);
  const Seen after = scanned(false);
  EXPECT_EQ(after.keys.size(), size_t(kRecords + 1));
  EXPECT_EQ(after.sum, int64_t(kRecords + 1) * kAmount);
  EXPECT_EQ(std::get<int32_t>(after.records[from - 1][1]), kAmount - 5);
}

// What a scan took is the file only while its read lock lasted: a scan after records all over the
// file were rewritten and others added, by the scanning handle, by another handle of this process
// or by another process, hands over every record as it now is.
TEST(TakenScan, EachScanReadsTheFileAsTheLastCommitLeftIt) {
  enum Writer { ThisHandle, AnotherHandle, AnotherProcess };
  for (const Writer writer : {ThisHandle, AnotherHandle, AnotherProcess}) {
    SCOPED_TRACE(writer == ThisHandle ? "this handle" : writer == AnotherHandle ? "another handle" : "another process");
    BigFile f;
    int records = kRecords;
    // Round r gives every 37th record the amount r and adds 300 records after the last.
    auto rewrite = [&](int32_t h, int round) {
      isam::Status st = isam::beginUnit({h});
      for (int i = round; i <= records && !st; i += 37) st = VmxPut(h, numberedKey(i), recordOf(i, round), isam::Rewrite).code();
      for (int i = records + 1; i <= records + 300 && !st; ++i) st = VmxPut(h, numberedKey(i), recordOf(i, round), isam::InsertOnly).code();
      return st ? st : isam::commitUnit().code();
    };
    std::vector<int32_t> amounts(size_t(kRecords + 3 * 300) + 1, kAmount);
    for (int round = 1; round <= 3; ++round) {
      Seen before;
      ASSERT_EQ(isam::scan(f.h, {0, {}, {}, false}, [&](const std::string& k, const Record& r) { return before.add(k, r), true; }), 0);
      ASSERT_EQ(before.keys.size(), size_t(records));
      if (writer == ThisHandle) {
        ASSERT_EQ(rewrite(f.h, round), 0);
      } else if (writer == AnotherHandle) {
        int32_t w;
        ASSERT_EQ(VmxOpen(f.path, 0, 3, w, ""), 0);
        EXPECT_EQ(rewrite(w, round), 0);
        EXPECT_EQ(VmxClose(w), 0);
      } else {
        const pid_t other = child([&] {
          int32_t w;
          _exit(VmxOpen(f.path, 0, 3, w, "").code() || rewrite(w, round) ? 1 : 0);
        });
        ASSERT_EQ(waitExit(other), 0);
      }
      for (int i = round; i <= records; i += 37) amounts[size_t(i)] = round;
      for (int i = records + 1; i <= records + 300; ++i) amounts[size_t(i)] = round;
      records += 300;
      Seen after;
      ASSERT_EQ(isam::scan(f.h, {0, {}, {}, false}, [&](const std::string& k, const Record& r) { return after.add(k, r), true; }), 0);
      ASSERT_EQ(after.keys.size(), size_t(records));
      for (int i = 1; i <= records; ++i) {
        ASSERT_EQ(after.keys[size_t(i - 1)], numberedKey(i));
        ASSERT_EQ(after.records[size_t(i - 1)], recordOf(i, amounts[size_t(i)])) << "round " << round << ", record " << i;
      }
    }
  }
}

// A report scanning a few tens of thousands of records over and over, its visitor spending time
// on each, while another process commits units flat out, each moving an amount between two
// records of the range and adding one after it: every scan ends well with the range's invariant
// sum. Twice in each walk the visitor stops and has the writer commit a unit meanwhile: it must go
// through without waiting for anybody, as nothing of the file is held while the visitor works. A
// scan that kept its read transaction (or a mark on the gate) across its visitor would make that
// unit wait, and every unit beside the scans wait for a whole walk.
TEST(TakenScan, ScansBesideAWriterOfUnitsKeepTheSumAndHoldNoUnitWhileTheVisitorWorks) {
  const int range = 30000;
  BigFile f(range);
  Channel ready, stop, result, unitNow, unitDone;
  // The writer starts with this process holding no connection to the file, so that it inherits
  // none of their state.
  ASSERT_EQ(VmxClose(f.h), 0);
  const pid_t writer = child([&] {
    int32_t w;
    if (VmxOpen(f.path, 0, 3, w, "").code()) _exit(1);
    std::mt19937 random(7);
    int next = range, failures = 0;
    Record r;
    std::string k2, k3;
    auto amountOf = [&](int i) {
      return VmxGet(w, 0, isam::Find, numberedKey(i), k2, k3, r) == 0 ? std::get<int32_t>(r[1]) : 0;
    };
    // One unit; whether it committed.
    auto unit = [&] {
      const int a = int(random() % range) + 1, b = a % range + 1;
      if (isam::beginUnit({w}) != 0) return false;
      isam::Status st = VmxPut(w, numberedKey(a), recordOf(a, amountOf(a) - 7), isam::Rewrite);
      if (!st) st = VmxPut(w, numberedKey(b), recordOf(b, amountOf(b) + 7), isam::Rewrite).code();
      if (!st) st = VmxPut(w, numberedKey(++next), outsideRecord(), isam::InsertOnly).code();
      const isam::Status end = st ? isam::rollbackUnit().code() : isam::commitUnit().code();
      return !st && !end;
    };
    ready.send('r');
    while (!stop.waiting()) {
      // Asked by a visitor, which waits meanwhile: answers committed ('c'), committed after a wait
      // ('w'), failed ('f').
      const bool asked = unitNow.waiting() && unitNow.receive() == 'u';
      bool waited = false;
      const bool committed = isamtest::noticingWaits(waited, unit);
      if (asked) unitDone.send(!committed ? 'f' : waited ? 'w' : 'c');
      failures += !committed;
    }
    result.sendValue(failures);
    _exit(0);
  });
  ASSERT_EQ(VmxOpen(f.path, 0, 3, f.h, ""), 0);
  ASSERT_EQ(ready.receive(), 'r');
  // By key forward and backward, and by party: the records added are after each range.
  const ScanRange ranges[] = {{0, numberedKey(1), numberedKey(range), false},
                              {1, "P0", "P2", true},
                              {0, numberedKey(1), numberedKey(range), true}};
  std::set<int64_t> states;
  // The writer's answers to the visitor; once one is not a plain commit the visitor stops asking,
  // as each unit would then wait out the engine's busy time-out.
  std::string units;
  for (int pass = 0; pass < 6; ++pass) {
    int64_t sum = 0, weighed = 0;
    int count = 0;
    const isam::Status status = isam::scan(f.h, ranges[pass % 3], [&](const std::string& key, const Record& r) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
      while (std::chrono::steady_clock::now() < until) {
      }
      const int32_t amount = std::get<int32_t>(r[1]);
      sum += amount;
      weighed += int64_t(amount) * std::stoi(key);
      if (++count % (range / 3) == 0 && count < range && units.find_first_not_of('c') == std::string::npos) {
        unitNow.send('u');
        units += unitDone.receive();
      }
      return true;
    });
    EXPECT_EQ(status, 0) << "pass " << pass;
    EXPECT_EQ(count, range) << "pass " << pass;
    EXPECT_EQ(sum, int64_t(range) * kAmount) << "pass " << pass;
    states.insert(weighed);
  }
  stop.send('s');
  const std::optional<int> unitsFailed = result.receiveValue<int>();
  EXPECT_EQ(waitExit(writer), 0);
  ASSERT_TRUE(unitsFailed);
  EXPECT_EQ(*unitsFailed, 0);
  EXPECT_EQ(units, std::string(12, 'c')) << "c: a unit committed while the visitor worked; w: it had to wait; "
                                            "f: it failed; \\0: no answer";
  // The units did land between the scans, which saw the amounts in other places each time.
  EXPECT_GT(states.size(), size_t(1));
}

// The durable puts of a process that saves while another one's report composes its pages (a scan
// whose visitor sleeps on every record) never wait for that report, as they do not beside an idle
// reader. The scan waits at its last record until the puts are done, so every one of them happens
// while its visitor works; a scan that held the file meanwhile would make each put wait for the
// rest of its walk.
TEST(TakenScan, APutDuringASlowScanOfAnotherProcessWaitsForNothing) {
  BigFile f;
  Channel opened, go, scanning, done;
  const pid_t reader = child([&] {
    int32_t r;
    if (VmxOpen(f.path, 0, 3, r, "").code()) _exit(1);
    opened.send('o');
    if (go.receive() != 'g') _exit(1);
    int visited = 0;
    const isam::Status st = isam::scan(r, {1, {}, {}, false}, [&](const std::string&, const Record&) {
      ::usleep(100);
      if (++visited == 50) scanning.send('s');
      if (visited == kRecords) done.receive();
      return true;
    });
    _exit(st == 0 && visited >= kRecords ? 0 : 2);
  });
  int next = kRecords;
  // How many of `count` durable puts of new records waited for somebody.
  auto putsThatWaited = [&](int count) {
    int waited = 0;
    for (int n = 0; n < count; ++n) {
      bool thisWaited = false;
      const isam::Status put = isamtest::noticingWaits(
          thisWaited, [&] { return VmxPut(f.h, numberedKey(++next), outsideRecord(), isam::InsertOnly); });
      waited += thisWaited;
      if (put != 0) {
        ADD_FAILURE() << "put " << n << " gave " << put;
        break;
      }
    }
    return waited;
  };
  const int kPuts = 25;
  ASSERT_EQ(opened.receive(), 'o');
  EXPECT_EQ(putsThatWaited(kPuts), 0) << "beside an idle reader";
  go.send('g');
  ASSERT_EQ(scanning.receive(), 's');
  EXPECT_EQ(putsThatWaited(kPuts), 0) << "during the scan";
  done.send('d');
  EXPECT_EQ(waitExit(reader), 0);
}

// A visitor that closes the scanning handle still gets every record: they were taken before it
// ran, and the scan reads nothing more through the handle.
TEST(TakenScan, AVisitorThatClosesItsHandleStillGetsTheRecordsTaken) {
  BigFile f;
  int visited = 0;
  EXPECT_EQ(isam::scan(f.h, {0, {}, {}, false},
                       [&](const std::string&, const Record&) {
                         if (++visited == 1) {
                           EXPECT_EQ(VmxClose(f.h), 0);
                         }
                         return true;
                       }),
            0);
  EXPECT_EQ(visited, kRecords);
  f.h = 0;
}

// A wantedKeys filter that throws, or memory that runs out while the rows are taken, ends the
// take's read transaction with it: another process saves at once (a read lock left behind would
// keep its put waiting until it gave up with Busy), and the handle's next put commits, so that
// another process finds it.
TEST(TakenScan, AnExceptionUnderTheTakeEndsItsReadTransaction) {
  struct Case {
    const char* name;
    void (*raise)();
  };
  const Case cases[] = {
      {"a filter that throws", [] { throw std::runtime_error("filter"); }},
      {"memory run out", [] { throw std::bad_alloc(); }},
  };
  const int records = 2000;
  BigFile f(records);
  int next = records;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    const ScanRange range{0, {}, {}, false, [&](std::string_view) {
                            if (++asked == records / 2) c.raise();
                            return true;
                          }};
    EXPECT_ANY_THROW({
      const isam::Status ended = isam::scan(f.h, range, [](const std::string&, const Record&) { return true; });
      ADD_FAILURE() << "the scan ended with status " << ended << " instead of throwing";
    });
    const int theirs = ++next;
    const pid_t other = child([&] {
      int32_t w;
      _exit(VmxOpen(f.path, 0, 3, w, "").code() || VmxPut(w, numberedKey(theirs), outsideRecord(), isam::InsertOnly).code() ? 1 : 0);
    });
    EXPECT_EQ(waitExit(other), 0) << "another process could not put after the scan";
    const int ours = ++next;
    ASSERT_EQ(VmxPut(f.h, numberedKey(ours), outsideRecord(), isam::InsertOnly), 0);
    const pid_t reader = child([&] {
      int32_t r;
      Record found;
      std::string k2, k3;
      _exit(VmxOpen(f.path, 0, 3, r, "").code() || VmxGet(r, 0, isam::Find, numberedKey(ours), k2, k3, found).code() ? 1 : 0);
    });
    EXPECT_EQ(waitExit(reader), 0) << "the handle's put after the scan was not committed";
  }
}

// Takes in parts of a few hundred rows, with a call between two parts; and whole takes that go on
// in a copy of the file after `copyAfter` rows (0: when the take judges it due), with a call once
// the copy is made.
struct TakeParts {
  isam::detail::ScanTakeSettings old;
  TakeParts(size_t rows, std::function<void()> between, size_t copyAfter = 0, std::function<void()> copied = {})
      : old(isam::detail::setScanTakeSettings({rows, std::move(between), copyAfter, std::move(copied)})) {}
  ~TakeParts() { isam::detail::setScanTakeSettings(std::move(old)); }
};

// Commit number n of another connection beside a take: the first, middle and last records get
// 1000 + n as their amount, and record kRecords + n is added after the last.
const int kMarked[] = {1, kRecords / 2, kRecords};
std::vector<std::pair<int, Record>> numberedCommit(int n) {
  std::vector<std::pair<int, Record>> records;
  for (int i : kMarked) records.push_back({i, recordOf(i, 1000 + n)});
  records.push_back({kRecords + n, recordOf(kRecords + n)});
  return records;
}

using Handed = std::vector<std::pair<std::string, Record>>;

// What a scan of `range` (matching `tag` when it is given) hands over.
Handed scanOf(int32_t h, const ScanRange& range, const std::string& tag, int16_t& status) {
  std::vector<isam::FieldMatch> match;
  if (!tag.empty()) match.push_back({3, tag});
  Handed seen;
  status = isam::scan(h, range, match, [&](const std::string& key, const Record& r) {
    seen.push_back({key, r});
    return true;
  }).code();
  return seen;
}

// The file as `commits` numbered commits left it, as a scan of `range` (matching `tag`) hands it
// over.
Handed stateAfter(int commits, const ScanRange& range, const std::string& tag) {
  Handed expected;
  for (int i = 1; i <= kRecords + commits; ++i) {
    const bool marked = commits && std::find(std::begin(kMarked), std::end(kMarked), i) != std::end(kMarked);
    Record r = recordOf(i, marked ? 1000 + commits : kAmount);
    if (tag.empty() || tagOf(i) == tag) expected.push_back({numberedKey(i), r});
  }
  const auto order = [&](const auto& a, const auto& b) {
    const int byIndex = range.index == 0 ? 0
                                         : isam::detail::compareKeys(std::get<std::string>(a.second[0]),
                                                                     std::get<std::string>(b.second[0]));
    const int byKey = isam::detail::compareKeys(a.first, b.first);
    return range.backward ? (byIndex ? byIndex > 0 : byKey > 0) : (byIndex ? byIndex < 0 : byKey < 0);
  };
  std::sort(expected.begin(), expected.end(), order);
  return expected;
}

// Another connection commits between the parts of a take (numberedCommit). Whether it commits
// between every two parts, only between the first two, or never, and by key, by party backward
// (the rest of a party's records, then the parties after it) or by party matching a tag, every
// scan ends well and hands over the file exactly as the last of those commits left it: every
// record once, in order, none missing, none of an earlier state.
TEST(TakenScan, ATakeInPartsBesideCommitsHandsOverOneCommittedState) {
  BigFile f;
  Committer other(f.path);
  int commits = 0, calls = 0;
  auto commitNext = [&] { ASSERT_TRUE(other.commit(numberedCommit(++commits))); };
  enum When { BetweenEveryTwo, BetweenTheFirstTwo, Never };
  struct Case {
    const char* name;
    When when;
    ScanRange range;
    std::string tag;
  };
  const Case cases[] = {
      {"by key, a commit between every two parts", BetweenEveryTwo, {0, {}, {}, false}, ""},
      {"by party backward, a commit between every two parts", BetweenEveryTwo, {1, {}, {}, true}, ""},
      {"by party matching a tag, a commit between every two parts", BetweenEveryTwo, {1, "P0", "P2", false}, "A"},
      {"by key, a commit between the first two parts", BetweenTheFirstTwo, {0, {}, {}, false}, ""},
      {"by party, a commit between the first two parts", BetweenTheFirstTwo, {1, {}, {}, false}, ""},
      {"by party backward, no commit", Never, {1, {}, {}, true}, ""},
      {"by party matching a tag, no commit", Never, {1, "P0", "P2", false}, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = commits;
    calls = 0;
    const TakeParts parts(300, [&] {
      if (c.when == BetweenEveryTwo || (c.when == BetweenTheFirstTwo && calls == 0)) commitNext();
      ++calls;
    });
    int16_t status = -1;
    const Handed seen = scanOf(f.h, c.range, c.tag, status);
    ASSERT_EQ(status, 0);
    const Handed expected = stateAfter(commits, c.range, c.tag);
    EXPECT_TRUE(seen == expected) << seen.size() << " records handed over, " << expected.size() << " in the state of "
                                  << commits - before << " commit(s) during the scan";
    if (c.when == BetweenEveryTwo) {
      // It went whole after a few starts, and did not start over for ever.
      EXPECT_EQ(commits - before, isam::kScanTakeRestarts);
    } else {
      EXPECT_EQ(commits - before, c.when == Never ? 0 : 1);
      EXPECT_GT(calls, 3) << "the take did not go in parts";
    }
  }
}

// How far a take gone whole has got, which decides whether it copies the file: numbers written to
// one width judged as numbers (as bytes "00099999" would lie next to the start), other keys as
// bytes after the prefix the range's ends share, backward ranges the same way round, a key beyond
// an end clamped, ends that do not differ unknown.
TEST(TakenScan, JudgesHowFarATakeHasGoneOnTheOrderValues) {
  struct Case {
    const char *first, *last, *at;
    double expected;
  } const cases[] = {
      {"00000001", "00250000", "00125000", 0.5},
      {"00000001", "00250000", "00099999", 0.4},
      {"00250000", "00000001", "00200000", 0.2},
      {"AAAA", "CAAA", "BAAA", 0.5},
      {"2026/03/01-0001", "2026/03/31-9999", "2026/03/16-0000", 0.5},
      {"1", "100000", "50000", 0.5},
      {"  9", "1009", "509", 0.5},
      {"1000", "1", "251", 0.75},
      {"ANAGRAFICA-CLIENTI-000001", "ANAGRAFICA-CLIENTI-100000", "ANAGRAFICA-CLIENTI-075000", 0.75},
      {"ANAGRAFICA-CLIENTI-ROSSI", "ANAGRAFICA-CLIENTI-VERDI", "ANAGRAFICA-CLIENTI-TOSI", 0.5},
      {"00000001", "00250000", "00300000", 1.0},
      {"00000001", "00250000", "", 0.0},
      {"0042", "0042", "0042", -1.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(isam::detail::progressBetween(c.first, c.last, c.at), c.expected, 0.02)
        << c.first << " .. " << c.last << " at " << c.at;
}

// Takes one after another on one handle, beside another connection that commits at every gap
// between two parts, at every gap but the first, at the first gap only or never. A take goes whole
// after kScanTakeRestarts starts, or at once at a start a quiet gap came before (a workstation
// saving now and then), and only then; the next one goes in parts again whatever the one before it
// met. Each hands over the file as the last commit left it.
TEST(TakenScan, ATakeGoesWholeAfterItsStartsOrAQuietGapAndTheNextOneInPartsAgain) {
  BigFile f;
  Committer other(f.path);
  int commits = 0, calls = 0;
  enum Commits { AtEveryGap, AfterTheFirstGap, AtTheFirstGap, None };
  struct Step {
    const char* name;
    Commits commits;
    int starts;  // the commits the take meets, each a start
    bool whole;  // it ended whole (else in parts)
  };
  const Step steps[] = {
      {"commits at every gap", AtEveryGap, isam::kScanTakeRestarts, true},
      {"nobody writing, after a take gone whole", None, 0, false},
      {"one commit", AtTheFirstGap, 1, false},
      {"commits at every gap but the first", AfterTheFirstGap, 1, true},
      {"nobody writing, after a take gone whole again", None, 0, false},
  };
  std::function<void()> between;
  const TakeParts parts(300, [&] { between(); });
  const ScanRange byKey{0, {}, {}, false};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const int before = commits;
    calls = 0;
    between = [&] {
      if (s.commits == AtEveryGap || (s.commits == AtTheFirstGap && calls == 0) ||
          (s.commits == AfterTheFirstGap && calls > 0)) {
        ASSERT_TRUE(other.commit(numberedCommit(++commits)));
      }
      ++calls;
    };
    int16_t status = -1;
    const Handed seen = scanOf(f.h, byKey, "", status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(seen == stateAfter(commits, byKey, "")) << seen.size() << " records handed over";
    EXPECT_EQ(commits - before, s.starts);
    if (s.whole) {
      EXPECT_EQ(calls, s.starts + (s.commits == AfterTheFirstGap)) << "the take did not go whole after its starts";
    } else {
      EXPECT_GT(calls, 3) << "the take did not go in parts";
    }
  }
}

// A take that a commit between every two parts makes go whole, and that goes on in a copy of the
// file after a few hundred rows, while the same connection commits twice more as the take reads
// the copy. By key, by party backward (the rest of a party's records from the copy, then the
// parties after it) and by party matching a tag (the copy is asked for unreadable records too),
// each scan hands over the file exactly as the last commit before the copy left it, and leaves
// nothing in the temporary folder.
TEST(TakenScan, ATakeGoneOnInACopyOfTheFileHandsOverTheStateItWasCopiedIn) {
  BigFile f;
  Committer other(f.path);
  TempDir folder;
  const TempFolderSetting temporary(folder.path.string());
  int commits = 0, copies = 0, copiedAfter = -1;
  const auto commit = [&] { ASSERT_TRUE(other.commit(numberedCommit(++commits))); };
  const TakeParts parts(300, commit, 500, [&] {
    ++copies;
    copiedAfter = commits;
    commit();
    commit();
  });
  struct Case {
    const char* name;
    ScanRange range;
    std::string tag;
  };
  const Case cases[] = {
      {"by key", {0, {}, {}, false}, ""},
      {"by party backward", {1, {}, {}, true}, ""},
      {"by party matching a tag", {1, "P0", "P2", false}, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int copiesBefore = copies;
    int16_t status = -1;
    const Handed seen = scanOf(f.h, c.range, c.tag, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(copies, copiesBefore + 1) << "the take did not go on in a copy";
    const Handed expected = stateAfter(copiedAfter, c.range, c.tag);
    EXPECT_TRUE(seen == expected) << seen.size() << " records handed over, " << expected.size()
                                  << " in the state the copy was made in";
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
  }
}

// Once a take has gone on in a copy of the file, the rest of the range is handed over as the copy
// is read: the visitor works with no lock held on the file (another connection commits at once,
// with no wait at all), and one that stops the scan ends it there.
TEST(TakenScan, AVisitorOfRecordsReadFromTheCopyKeepsNoWriterOutAndMayStop) {
  BigFile f;
  Committer other(f.path);
  int commits = 0;
  bool copied = false;
  const TakeParts parts(300, [&] { ASSERT_TRUE(other.put(1, recordOf(1, 1000 + ++commits))); }, 500,
                        [&] { copied = true; });
  std::vector<std::string> keys;
  int refused = 0;
  const isam::Status status = isam::scan(f.h, {0, {}, {}, false}, [&](const std::string& key, const Record&) {
    keys.push_back(key);
    if (copied && keys.size() % 1000 == 0 && !other.put(2, recordOf(2, 2000 + int(keys.size())))) ++refused;
    return keys.size() < size_t(kRecords / 2);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(copied) << "the take did not go on in a copy";
  EXPECT_EQ(refused, 0) << "a commit beside the visitor was kept out";
  ASSERT_EQ(keys.size(), size_t(kRecords / 2));
  EXPECT_EQ(keys.back(), numberedKey(kRecords / 2));
}

// A scan killed at each step of making its copy of the file (at each write of the copy, and
// once the copy is open) leaves nothing in the temporary folder, which never sees the copy under
// a name at any moment.
TEST(TakenScan, AScanKilledWhileItCopiesTheFileLeavesNothingInTheTemporaryFolder) {
  BigFile f;
  TempDir folder;
  const TempFolderSetting temporary(folder.path.string());
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder.path.c_str(), IN_CREATE | IN_MOVED_TO), 0);
  constexpr int kOpen = isam::detail::kCrashExitCode + 1;
  int ended = 0;
  for (int killAt = 0; ended != kOpen && killAt < 64; ++killAt) {
    SCOPED_TRACE("killed at write " + std::to_string(killAt) + " of the copy");
    const pid_t scanner = child([&] {
      int32_t h;
      if (VmxOpen(f.path, 0, 3, h, "").code()) _exit(1);
      Committer other(f.path);
      int writes = 0;
      isam::detail::setCopyWrite([&](int fd, const void* data, size_t size) {
        if (writes++ == killAt) _exit(isam::detail::kCrashExitCode);
        return ::write(fd, data, size);
      });
      int commits = 0;
      const TakeParts parts(300, [&] { other.put(1, recordOf(1, 1000 + ++commits)); }, 500, [] { _exit(kOpen); });
      int16_t status = -1;
      scanOf(h, {0, {}, {}, false}, "", status);
      _exit(2);
    });
    ended = waitExit(scanner);
    ASSERT_TRUE(ended == isam::detail::kCrashExitCode || ended == kOpen) << "the scan ended with " << ended;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
  }
  EXPECT_EQ(ended, kOpen) << "the copy was never opened";
  char events[4096];
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "a file was named in the temporary folder";
  ::close(watch);
}

// Another process commits as fast as it can while a take goes whole and on in a copy of the
// file: its commits wait while the copy is made and land while the take reads the copy. The scan
// hands over what one of its commits left: that commit's amount on the marked records, every
// record that commit and those before it added and none after, each once and in order.
TEST(TakenScan, ATakeGoneOnInACopyBesideAProcessCommittingFlatOutHandsOverOneCommit) {
  BigFile f;
  Channel committed, stop;
  ASSERT_EQ(VmxClose(f.h), 0);
  const pid_t writer = child([&] {
    Committer other(f.path);
    for (int n = 1; !stop.waiting();)
      if (other.commit(numberedCommit(n))) {
        committed.send('c');
        ++n;
      }
    _exit(0);
  });
  ASSERT_EQ(VmxOpen(f.path, 0, 3, f.h, ""), 0);
  const auto nextCommit = [&] {
    while (committed.waiting()) committed.receive();
    EXPECT_EQ(committed.receive(), 'c') << "the writer did not commit";
  };
  int copies = 0;
  const TakeParts parts(300, nextCommit, 500, [&] {
    ++copies;
    nextCommit();
    nextCommit();
  });
  int16_t status = -1;
  const ScanRange byKey{0, {}, {}, false};
  const Handed seen = scanOf(f.h, byKey, "", status);
  stop.send('s');
  EXPECT_EQ(waitExit(writer), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(copies, 1) << "the take did not go on in a copy";
  ASSERT_FALSE(seen.empty());
  const int commit = std::get<int32_t>(seen.front().second[1]) - 1000;
  EXPECT_GE(commit, isam::kScanTakeRestarts);
  EXPECT_TRUE(seen == stateAfter(commit, byKey, "")) << seen.size() << " records handed over";
}

// The keys of what a scan handed over.
std::vector<std::string> keysOf(const Handed& handed) {
  std::vector<std::string> keys;
  for (const auto& [key, record] : handed) keys.push_back(key);
  return keys;
}

// A page damaged past where a take copies the file fails the scan from the copy as it fails a
// take from the file: the records before that page are handed over, then Corrupt.
TEST(TakenScan, ADamagedPageMetInTheCopyFailsTheScanAsInTheFile) {
  BigFile f;
  const int damaged = kRecords - 20;
  const std::string mark = "a page to damage";
  ASSERT_EQ(VmxPut(f.h, numberedKey(damaged), {partyOf(damaged), kAmount, tagOf(damaged), mark}, isam::Rewrite), 0);
  // Closed while the byte changes, so that no page of the file stays in the handle's cache.
  ASSERT_EQ(VmxClose(f.h), 0);
  {
    std::fstream isd(f.path + ".ISD", std::ios::in | std::ios::out | std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(isd), std::istreambuf_iterator<char>()};
    const size_t at = bytes.find(mark);
    ASSERT_NE(at, std::string::npos);
    isd.seekp(std::streamoff(at));
    isd.put('A');
    ASSERT_TRUE(isd.flush());
  }
  ASSERT_EQ(VmxOpen(f.path, 0, 3, f.h, ""), 0);
  const ScanRange byKey{0, {}, {}, false};
  int16_t fromFile = -1, fromCopy = -1;
  const Handed inFile = scanOf(f.h, byKey, "", fromFile);
  Committer other(f.path);
  int commits = 0, copies = 0;
  const TakeParts parts(
      300, [&] { ASSERT_TRUE(other.put(1, recordOf(1, 1000 + ++commits))); }, 500, [&] { ++copies; });
  const Handed inCopy = scanOf(f.h, byKey, "", fromCopy);
  EXPECT_EQ(copies, 1) << "the take did not go on in a copy";
  EXPECT_EQ(fromFile, isam::Corrupt);
  EXPECT_EQ(fromCopy, isam::Corrupt);
  EXPECT_GT(inFile.size(), size_t(kRecords / 2));
  EXPECT_LT(inFile.size(), size_t(damaged));
  EXPECT_EQ(keysOf(inCopy), keysOf(inFile));
}

// The largest file this process may write, lowered for the life of the object, and a write past
// it failing as on a full disk (instead of ending the process).
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int) = SIG_DFL;
  FileSizeLimit() {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    lower(old.rlim_cur);
    std::signal(SIGXFSZ, oldHandler);
  }
  void lower(rlim_t bytes) const {
    const rlimit limit{std::min(bytes, old.rlim_max), old.rlim_max};
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
};

// With no temporary folder to copy the file into, or too little room for the whole copy, a take
// gone whole that would go on in a copy holds the rest of its range instead, however often another
// connection would commit: beside commits at every gap between parts it goes whole after its
// starts, lets nobody commit until it ends, steps no more rows than its range and the parts its
// starts threw away, hands over the state the last commit left, and leaves nothing in the folder.
// The writer then commits at once.
TEST(TakenScan, ATakeThatCannotCopyTheFileHoldsTheRestOfItsRangeBesideCommitsAtEveryGap) {
  BigFile f;
  Committer other(f.path);
  TempDir folder;
  const FileSizeLimit limit;
  struct Case {
    const char* name;
    std::string folder;
    rlim_t room;
  };
  const Case cases[] = {
      {"no temporary folder", folder.file("none"), RLIM_INFINITY},
      {"room for a part of the copy", folder.path.string(), 64 << 10},
  };
  ASSERT_GT(std::filesystem::file_size(f.path + ".ISD"), uintmax_t(4 * cases[1].room));
  constexpr size_t kPartRows = 300;
  // Far more gaps than a take that holds gives: one that went on in parts would meet them all.
  constexpr int kMostCommits = 40;
  int commits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolderSetting temporary(c.folder);
    int copies = 0, gaps = 0;
    size_t stepped = 0;
    const int before = commits;
    const auto commit = [&] {
      if (gaps++ >= kMostCommits) return;
      limit.lower(RLIM_INFINITY);
      ASSERT_TRUE(other.put(1, recordOf(1, 1000 + ++commits)));
      limit.lower(c.room);
    };
    const TakeParts parts(kPartRows, commit, 500, [&] { ++copies; });
    limit.lower(c.room);
    int16_t status = -1;
    const ScanRange counted{0, {}, {}, false, [&](std::string_view) { return ++stepped > 0; }};
    const Handed seen = scanOf(f.h, counted, "", status);
    limit.lower(RLIM_INFINITY);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(gaps, isam::kScanTakeRestarts) << "the take did not hold the rest of its range";
    EXPECT_LE(stepped, seen.size() + isam::kScanTakeRestarts * kPartRows);
    Handed expected = stateAfter(0, {0, {}, {}, false}, "");
    expected.front().second = recordOf(1, 1000 + commits);
    EXPECT_TRUE(seen == expected) << seen.size() << " records handed over after " << commits - before << " commits";
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
    EXPECT_TRUE(other.put(1, recordOf(1, 1000 + ++commits))) << "the writer was kept out after the take";
  }
}

} // namespace
