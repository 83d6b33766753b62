// Scans longer than one batch: the same records as the walk across batch boundaries, no read lock
// kept while the visitor works (except where the handle reads under one transaction anyway), and
// one whole state of the file per scan while other processes commit beside it.
#include "isam/scan.h"
#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <poll.h>
#include <unistd.h>

using isam::Record;
using isam::ScanRange;
using isamtest::child;
using isamtest::numberedKey;
using isamtest::TempDir;
using isamtest::waitExit;

namespace {

// Field 1 a party indexed on 4 characters, few values so that long runs of equal index values
// cross the batch boundaries; field 2 an amount; field 3 a tag with few values, for matches.
const std::string kTemplate = "x4$,&,$";
const int kRecords = int(isam::kScanBatchRows * 2 + isam::kScanBatchRows / 2);
constexpr int32_t kAmount = 100;

std::string partyOf(int i) { return "P" + std::to_string(i % 3); }
std::string tagOf(int i) { return i % 7 == 0 ? "A" : "B"; }
Record recordOf(int i, int32_t amount = kAmount) { return {partyOf(i), amount, tagOf(i)}; }
// A record of the party that comes last: with a key after every other it lands ahead of any scan
// of the party index that has not taken its last batch yet.
Record lastPartyRecord() { return {std::string("P2"), kAmount, std::string("B")}; }

struct BigFile {
  TempDir dir;
  std::string path = dir.file("mb");
  int32_t h = 0;
  BigFile() {
    EXPECT_EQ(VmxCreate(path, 8, 0, 0, 0, kTemplate), 0);
    EXPECT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
    EXPECT_EQ(isam::beginTransaction(h), 0);
    for (int i = 1; i <= kRecords; ++i) EXPECT_EQ(VmxPut(h, numberedKey(i), recordOf(i), isam::InsertOnly), 0);
    EXPECT_EQ(isam::commitTransaction(h), 0);
  }
  ~BigFile() { VmxClose(h); }
};

struct Seen {
  std::vector<std::string> keys;
  int64_t sum = 0;
  bool operator==(const Seen& o) const { return keys == o.keys && sum == o.sum; }
};

// One byte a time through a pipe, read with a time-out (a child that never answers fails the
// test instead of hanging it).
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
    pollfd p{fd[0], POLLIN, 0};
    char c = 0;
    if (::poll(&p, 1, seconds * 1000) == 1 && ::read(fd[0], &c, 1) == 1) return c;
    return 0;
  }
};

TEST(ScanBatches, GiveTheWalksRecordsAcrossBatchBoundaries) {
  BigFile f;
  // The walk's records of a range, filtered as the scan filters them; a backward scan gives them
  // the other way round.
  auto walked = [&](const ScanRange& range, const std::string& tag) {
    Seen out;
    Record r;
    std::string k2, k3;
    VmxBOF(f.h, range.index);
    while (VmxGet(f.h, range.index, isam::Next, {}, k2, k3, r) == 0) {
      if (range.from && isam::detail::compareKeys(k2, *range.from) < 0) continue;
      if (range.to && isam::detail::compareKeys(k2, *range.to) > 0) continue;
      if (range.wantedKeys && !range.wantedKeys(k3)) continue;
      if (!tag.empty() && std::get<std::string>(r[2]) != tag) continue;
      out.keys.push_back(k3);
      out.sum += std::get<int32_t>(r[1]);
    }
    if (range.backward) std::reverse(out.keys.begin(), out.keys.end());
    return out;
  };
  auto scanned = [&](const ScanRange& range, const std::string& tag) {
    Seen out;
    std::vector<isam::FieldMatch> match;
    if (!tag.empty()) match.push_back({3, tag});
    EXPECT_EQ(isam::scan(f.h, range, match, [&](const std::string& key, const Record& r) {
                out.keys.push_back(key);
                out.sum += std::get<int32_t>(r[1]);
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
  for (const Case& c : cases) {
    const Seen expected = walked(c.range, c.tag);
    EXPECT_GT(expected.keys.size(), isam::kScanBatchRows / 4) << c.name;
    EXPECT_TRUE(scanned(c.range, c.tag) == expected) << c.name;
  }
  // The same matches on the stored bytes, where the engine could not make its own index.
  int32_t second = 0;
  ASSERT_EQ(VmxOpen(f.path, 0, 3, second, ""), 0);
  isam::setDiskFullFault(true);
  Seen stored;
  EXPECT_EQ(isam::scan(second, {1, {}, {}, true}, {{3, "B"}}, [&](const std::string& key, const Record& r) {
              stored.keys.push_back(key);
              stored.sum += std::get<int32_t>(r[1]);
              return true;
            }),
            0);
  isam::setDiskFullFault(false);
  VmxClose(second);
  EXPECT_TRUE(stored == walked({1, {}, {}, true}, "B"));
}

// Another connection that never waits: whether it can commit at this moment shows whether
// anybody holds a read lock on the file.
struct Committer {
  sqlite3* db = nullptr;
  isam::Template tmpl;
  explicit Committer(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2((path + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
    isam::detail::registerEngineSql(db);
    isam::Template::parse(kTemplate, tmpl);
  }
  ~Committer() { sqlite3_close_v2(db); }
  bool put(int i, const Record& r) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO records(k, d, i1) VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    const std::string key = numberedKey(i), blob = isam::detail::encodeRecord(tmpl, r);
    isam::detail::bindText(st, 1, key);
    sqlite3_bind_blob(st, 2, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
    isam::detail::bindText(st, 3, isam::detail::indexValue(tmpl, r, 1));
    sqlite3_step(st);
    sqlite3_finalize(st);
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!committed) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return committed;
  }
};

// The visitor's work never keeps another connection from committing; under a hold or inside a
// bulk transaction the handle keeps reading under its one transaction, as it did before.
TEST(ScanBatches, AVisitorKeepsNoWriterOutUnlessTheHandleReadsUnderOneTransaction) {
  BigFile f;
  Committer other(f.path);
  int extra = kRecords;
  auto scanCommitting = [&](int16_t expected) {
    std::vector<bool> committed;
    Seen seen;
    EXPECT_EQ(isam::scan(f.h, {1, {}, {}, false},
                         [&](const std::string& key, const Record& r) {
                           seen.keys.push_back(key);
                           seen.sum += std::get<int32_t>(r[1]);
                           // Up to the last batch, which is taken once the first two have been visited.
                           if (seen.keys.size() % 1000 == 1 && seen.keys.size() <= 2 * isam::kScanBatchRows) {
                             committed.push_back(other.put(extra + 1, lastPartyRecord()));
                             if (committed.back()) ++extra;
                           }
                           return true;
                         }),
              expected);
    return std::make_pair(committed, seen);
  };

  // Each record put beside the scan lands ahead of it: the scan goes on in the state that holds
  // it.
  const auto [plain, seen] = scanCommitting(0);
  EXPECT_EQ(plain, std::vector<bool>(plain.size(), true));
  EXPECT_EQ(seen.keys.size(), size_t(extra));
  EXPECT_EQ(seen.sum, int64_t(extra) * kAmount);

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

// Another process, told by the scan's visitor, commits a unit that moves an amount between two
// records, or rewrites one as it was, or adds one; the visitor waits for its answer. The scan
// then goes on in the new state when everything it handed over is there as it was, and is
// refused (Busy) otherwise: never a sum that saw half of a move.
TEST(ScanBatches, AUnitCommittedWhileTheVisitorWorksLeavesOneStateOrRefusesTheScan) {
  const int B = int(isam::kScanBatchRows);
  // The visitor asks at the record past the first batch: the rows of two batches have been taken
  // by then, those of the third not yet.
  const int askAt = B + 10;
  struct Case {
    const char* name;
    int from, to;   // the move: `to` gains what `from` loses (from == to: rewritten as it was)
    int16_t status; // of the scan
  };
  const Case cases[] = {
      {"both ahead of the scan", 2 * B + 5, kRecords - 3, 0},
      {"one visited, one ahead", 3, 2 * B + 5, isam::Busy},
      {"one taken but not visited yet, one ahead", B + 100, 2 * B + 5, isam::Busy},
      {"one ahead, one taken but not visited yet", 2 * B + 5, B + 100, isam::Busy},
      {"both visited", 3, 7, isam::Busy},
      {"a visited record rewritten as it was", 5, 5, 0},
      {"a record added after the last", kRecords + 1, kRecords + 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BigFile f;
    Channel ask, answer;
    const pid_t mover = child([&] {
      int32_t w;
      if (VmxOpen(f.path, 0, 3, w, "") || ask.receive() != 'm') _exit(1);
      Record r;
      std::string k2, k3;
      auto amountOf = [&](int i) {
        return VmxGet(w, 0, isam::Find, numberedKey(i), k2, k3, r) == 0 ? std::get<int32_t>(r[1]) : 0;
      };
      const int32_t from = amountOf(c.from), to = amountOf(c.to);
      int16_t st = isam::beginUnit({w});
      if (c.from == c.to) {
        if (!st) st = VmxPut(w, numberedKey(c.from), recordOf(c.from, from ? from : kAmount), isam::InsertOrReplace);
      } else {
        if (!st) st = VmxPut(w, numberedKey(c.from), recordOf(c.from, from - 5), isam::Rewrite);
        if (!st) st = VmxPut(w, numberedKey(c.to), recordOf(c.to, to + 5), isam::Rewrite);
      }
      st = st ? st : isam::commitUnit();
      answer.send(st == 0 ? 'y' : 'n');
      _exit(0);
    });
    Seen seen;
    char answered = 0;
    int32_t fromSeen = 0;
    const int16_t status = isam::scan(f.h, {0, {}, {}, false}, [&](const std::string& key, const Record& r) {
      seen.keys.push_back(key);
      seen.sum += std::get<int32_t>(r[1]);
      if (key == numberedKey(c.from)) fromSeen = std::get<int32_t>(r[1]);
      if (int(seen.keys.size()) == askAt) {
        ask.send('m');
        answered = answer.receive();
      }
      return true;
    });
    EXPECT_EQ(answered, 'y') << "the unit could not commit while the visitor worked";
    EXPECT_EQ(waitExit(mover), 0);
    EXPECT_EQ(status, c.status);
    if (status == 0) {
      EXPECT_EQ(seen.sum, int64_t(seen.keys.size()) * kAmount);
      EXPECT_EQ(seen.keys.size(), size_t(std::max(kRecords, c.to)));
      // The scan's state is the one after the unit.
      if (c.from != c.to) EXPECT_EQ(fromSeen, kAmount - 5);
    }
  }
}

// The put of a process that saves while another one's report composes its pages (a scan whose
// visitor sleeps on every record) takes about as long as with the reader idle. The scan waits at
// its last record until the puts are done, so every one of them happens during it.
TEST(ScanBatches, APutDuringASlowScanOfAnotherProcessTakesAboutAsLongAsBesideAnIdleReader) {
  BigFile f;
  Channel go, scanning, done;
  const pid_t reader = child([&] {
    int32_t r;
    if (VmxOpen(f.path, 0, 3, r, "") || go.receive() != 'g') _exit(1);
    int visited = 0;
    const int16_t st = isam::scan(r, {1, {}, {}, false}, [&](const std::string&, const Record&) {
      ::usleep(100);
      if (++visited == 50) scanning.send('s');
      if (visited == kRecords) done.receive();
      return true;
    });
    _exit(st == 0 && visited >= kRecords ? 0 : 2);
  });
  int next = kRecords;
  // The durations of `count` durable puts of new records, in seconds.
  auto timedPuts = [&](int count) {
    std::vector<double> out;
    for (int n = 0; n < count; ++n) {
      const auto start = std::chrono::steady_clock::now();
      const int16_t put = VmxPut(f.h, numberedKey(++next), lastPartyRecord(), isam::InsertOnly);
      out.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (put != 0) {
        ADD_FAILURE() << "put " << n << " gave " << put;
        break;
      }
    }
    return out;
  };
  const int kPuts = 9;
  std::vector<double> idle = timedPuts(kPuts);
  go.send('g');
  ASSERT_EQ(scanning.receive(), 's');
  const std::vector<double> during = timedPuts(kPuts);
  done.send('d');
  EXPECT_EQ(waitExit(reader), 0);
  const std::vector<double> after = timedPuts(kPuts);
  idle.insert(idle.end(), after.begin(), after.end());
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  EXPECT_LE(median(during), 3 * median(idle)) << "median put " << median(during) * 1e3 << " ms during the scan, "
                                              << median(idle) * 1e3 << " ms beside an idle reader";
}

} // namespace

// A visitor that closes the scanning handle leaves the scan nothing to go on with: it ends with
// the handle's error after the batch in hand instead of reading through a closed file.
TEST(ScanBatches, AVisitorThatClosesItsHandleEndsTheScan) {
  BigFile f;
  int visited = 0;
  EXPECT_EQ(isam::scan(f.h, {0, {}, {}, false},
                       [&](const std::string&, const Record&) {
                         if (++visited == 1) EXPECT_EQ(VmxClose(f.h), 0);
                         return true;
                       }),
            isam::BadHandle);
  EXPECT_EQ(visited, int(isam::kScanBatchRows));
  f.h = 0;
}

// One that closes it and opens the file again gets the same handle number back, its connection
// likely in the memory the closed one had: the scan still knows it for another opening and stops.
TEST(ScanBatches, AVisitorThatReopensItsHandleEndsTheScan) {
  BigFile f;
  int visited = 0;
  int32_t again = 0;
  EXPECT_EQ(isam::scan(f.h, {0, {}, {}, false},
                       [&](const std::string&, const Record&) {
                         if (++visited == 1) {
                           EXPECT_EQ(VmxClose(f.h), 0);
                           EXPECT_EQ(VmxOpen(f.path, 0, 3, again, ""), 0);
                         }
                         return true;
                       }),
            isam::BadArgument);
  EXPECT_EQ(again, f.h);
  EXPECT_EQ(visited, int(isam::kScanBatchRows));
}
