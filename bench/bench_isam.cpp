// The engine against raw SQLite with the same schema and prepared statements, side by side in
// one run: exact find by primary key and by a secondary index, a walk step, a scan of every
// record by the primary key and by a secondary index, bulk inserts and single durable puts; a
// scan from the opening and a durable put against the same on files without page checksums; a
// scan past its memory bound; and reports beside another process committing units flat out.
// Run through scripts/bench, which prints the ratios and checks them against the targets:
//   - a scan by the primary key and by a secondary index, and one nine tenths spilled past its
//     memory bound, within 1.3x of raw SQLite stepping one statement and decoding the same rows;
//     the scan taking its rows first within 1.10x of the scan streamed as before;
//   - over files of 100,000, a million and three million records, the report beside the writer
//     within 1.5x of the report alone; the writer's median unit beside one report or four at once
//     within 3x of its median unit idle, its slowest under 0.5 s; the same writer saving once a
//     second beside the reports over the largest file, its slowest unit under 0.5 s and the
//     reports within 1.5x of the report alone; a report over a twelfth of the file copying at most
//     a quarter of its bytes, and no report using more of the temporary folder than 1.2 times the
//     file; the reports beside the writer each run in a process of their own that opens the file;
//   - over a million records of each of four shapes of key (evenly spread, a long shared text
//     prefix, unpadded numbers, rows bunched at the end), each shape in processes of its own: a
//     report over a twelfth copying at most a quarter of the file, the writer's slowest unit beside
//     it no more than the lesser of the same beside the twelfth held to its end and copied, and
//     beside the whole file no more than beside it held;
//   - a durable put beside another process's slow scan within 3x of one beside an idle reader;
//   - a unit over four files within 1.5x of four transactions;
//   - with page checksums, a durable put within 1.05x and a scan from the opening within 1.10x of
//     the same on files without them.
#include "bench_support.h"
#include "isam/internal.h"
#include "isam/scan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

const int kRecords = zenfo::bench::sized(100000, 200);
const int kBulkRecords = zenfo::bench::sized(10000, 100);
const std::string kTemplate = "x5$,x8$,x13$,$,#,#,$,#,#,$,$";

const std::string& dir() { return zenfo::bench::scratchFolder("isam"); }

std::string key8(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%08d", i);
  return b;
}

isam::Record makeRecord(int i) {
  char party[8], date[16];
  std::snprintf(party, sizeof party, "%05d", i % 997);
  std::snprintf(date, sizeof date, "2024%02d%02d", i % 12 + 1, i % 28 + 1);
  return {std::string(party), std::string(date), std::string(party) + date, std::string("Movimento ") + std::to_string(i),
          i * 1.25, 0.0, std::string("X"), 1.0, 2.0, std::string(), std::string()};
}

// The engine as versions before page checksums were: files made while this lasts have none, and
// opening one converts nothing. For the figures that set checksums against their absence.
struct WithoutChecksums {
  WithoutChecksums() { isam::detail::setPageChecksums(false); }
  ~WithoutChecksums() { isam::detail::setPageChecksums(true); }
};

// The shapes of key the reports are measured over: numbers of one width spread evenly (key8), one
// long text prefix every key shares, numbers written to no width (ordered by their values), and
// rows bunched at the end of the key's values (the first hundredth spread over nine tenths of them).
enum class KeyShape { Even, SharedPrefix, Unpadded, Bunched };
constexpr KeyShape kShapes[] = {KeyShape::Even, KeyShape::SharedPrefix, KeyShape::Unpadded, KeyShape::Bunched};
std::string shapedKey(KeyShape shape, int i, int records) {
  char b[40];
  const long long sparse = records / 100;
  switch (shape) {
  case KeyShape::Even:
    return key8(i);
  case KeyShape::SharedPrefix:
    std::snprintf(b, sizeof b, "ANAGRAFICA-CLIENTI-%08d", i);
    break;
  case KeyShape::Unpadded:
    std::snprintf(b, sizeof b, "%d", i);
    break;
  case KeyShape::Bunched:
    std::snprintf(b, sizeof b, "%012lld", i <= sparse ? i * 1000LL : sparse * 1000 + i);
    break;
  }
  return b;
}

std::string populate(const std::string& name, int records = kRecords, KeyShape shape = KeyShape::Even) {
  std::string p = dir() + "/" + name;
  zenfo::bench::mustDo(VmxKill(p).code(), "a kill");
  zenfo::bench::mustDo(VmxCreate(p, shape == KeyShape::Even ? 8 : 32, 0, 0, 0, kTemplate).code(), "a create");
  int32_t h;
  zenfo::bench::mustDo(VmxOpen(p, 0, 3, h, "").code(), "an open");
  zenfo::bench::mustDo(isam::beginTransaction(h).code(), "a transaction's begin");
  for (int i = 1; i <= records; ++i) zenfo::bench::mustWrite(VmxPut(h, shapedKey(shape, i, records), makeRecord(i), 1).code());
  zenfo::bench::mustDo(isam::commitTransaction(h).code(), "a commit");
  zenfo::bench::mustDo(VmxClose(h).code(), "a close");
  return p;
}

// One populated file shared by the read benchmarks; and the same without checksums.
std::string populated() {
  static const std::string path = populate("walk");
  return path;
}
std::string populatedWithoutChecksums() {
  static const std::string path = [] {
    const WithoutChecksums old;
    return populate("walkplain");
  }();
  return path;
}

struct Raw {
  sqlite3* db = nullptr;
  Raw() {
    sqlite3_open_v2((populated() + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName());
    isam::detail::registerCollation(db);
    if (!isam::detail::pragmas(db)) throw std::runtime_error("the file's pragmas were refused");
  }
  ~Raw() { sqlite3_close_v2(db); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    return st;
  }
};

void stepRow(sqlite3_stmt* st) {
  if (sqlite3_step(st) == SQLITE_ROW) {
    benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
    benchmark::DoNotOptimize(sqlite3_column_blob(st, 1));
    benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
  }
  sqlite3_reset(st);
}

void Engine_FindPrimary(benchmark::State& state) {
  int32_t h;
  zenfo::bench::mustDo(VmxOpen(populated(), 0, 3, h, "").code(), "an open");
  std::mt19937 rng(1);
  isam::Record r;
  std::string k2, k3;
  for (auto _ : state) benchmark::DoNotOptimize(VmxGet(h, 0, 1, key8(static_cast<int>(rng() % kRecords) + 1), k2, k3, r).code());
  zenfo::bench::mustDo(VmxClose(h).code(), "a close");
}
BENCHMARK(Engine_FindPrimary);

void Raw_FindPrimary(benchmark::State& state) {
  Raw raw;
  sqlite3_stmt* st = raw.prepare("SELECT k, d, k FROM records WHERE k = ?1 ORDER BY k LIMIT 1");
  std::mt19937 rng(1);
  for (auto _ : state) {
    const std::string k = key8(static_cast<int>(rng() % kRecords) + 1);
    sqlite3_bind_text(st, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    stepRow(st);
  }
  sqlite3_finalize(st);
}
BENCHMARK(Raw_FindPrimary);

void Engine_FindIndex(benchmark::State& state) {
  int32_t h;
  zenfo::bench::mustDo(VmxOpen(populated(), 0, 3, h, "").code(), "an open");
  std::mt19937 rng(2);
  isam::Record r;
  std::string k2, k3;
  for (auto _ : state) {
    const int i = static_cast<int>(rng() % kRecords) + 1;
    benchmark::DoNotOptimize(VmxGet(h, 3, 1, std::get<std::string>(makeRecord(i)[2]), k2, k3, r).code());
  }
  zenfo::bench::mustDo(VmxClose(h).code(), "a close");
}
BENCHMARK(Engine_FindIndex);

void Raw_FindIndex(benchmark::State& state) {
  Raw raw;
  sqlite3_stmt* st = raw.prepare("SELECT k, d, i3 FROM records WHERE i3 = ?1 ORDER BY i3, k LIMIT 1");
  std::mt19937 rng(2);
  for (auto _ : state) {
    const int i = static_cast<int>(rng() % kRecords) + 1;
    const std::string v = std::get<std::string>(makeRecord(i)[2]);
    sqlite3_bind_text(st, 1, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    stepRow(st);
  }
  sqlite3_finalize(st);
}
BENCHMARK(Raw_FindIndex);

// A whole walk of an index (mode 2), one record per step.
void engineWalk(benchmark::State& state, int index) {
  int32_t h;
  zenfo::bench::mustDo(VmxOpen(populated(), 0, 3, h, "").code(), "an open");
  isam::Record r;
  std::string k2, k3;
  int64_t steps = 0;
  for (auto _ : state) {
    zenfo::bench::mustDo(VmxBOF(h, index).code(), "a rewind");
    while (VmxGet(h, index, 2, {}, k2, k3, r).code() == 0) ++steps;
  }
  state.SetItemsProcessed(steps);
  zenfo::bench::mustDo(VmxClose(h).code(), "a close");
}

void Engine_Walk(benchmark::State& state) { engineWalk(state, 2); }
BENCHMARK(Engine_Walk)->Unit(benchmark::kMillisecond);

void Raw_Walk(benchmark::State& state) {
  Raw raw;
  sqlite3_stmt* first = raw.prepare("SELECT k, d, i2 FROM records ORDER BY i2, k LIMIT 1");
  sqlite3_stmt* next = raw.prepare("SELECT k, d, i2 FROM records WHERE (i2, k) > (?1, ?2) ORDER BY i2, k LIMIT 1");
  int64_t steps = 0;
  for (auto _ : state) {
    std::string v, k;
    sqlite3_stmt* st = first;
    for (;;) {
      if (sqlite3_step(st) != SQLITE_ROW) {
        sqlite3_reset(st);
        break;
      }
      k.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      benchmark::DoNotOptimize(sqlite3_column_blob(st, 1));
      v.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
      sqlite3_reset(st);
      ++steps;
      st = next;
      sqlite3_bind_text(st, 1, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    }
  }
  state.SetItemsProcessed(steps);
  sqlite3_finalize(first);
  sqlite3_finalize(next);
}
BENCHMARK(Raw_Walk)->Unit(benchmark::kMillisecond);

// The whole walk of the primary key, to set against its scan.
void Engine_WalkPrimary(benchmark::State& state) { engineWalk(state, 0); }
BENCHMARK(Engine_WalkPrimary)->Unit(benchmark::kMillisecond);

// A visitor that takes each record handed over and counts them.
isam::ScanVisitor countingVisitor(int64_t& rows) {
  return [&rows](const std::string& key, const isam::Record& r) {
    benchmark::DoNotOptimize(key.data());
    benchmark::DoNotOptimize(r.data());
    ++rows;
    return true;
  };
}

// A scan of every record of an index, each record decoded and handed to the visitor.
void engineScan(benchmark::State& state, int index) {
  int32_t h;
  zenfo::bench::mustDo(VmxOpen(populated(), 0, 3, h, "").code(), "an open");
  int64_t rows = 0;
  const isam::ScanVisitor visit = countingVisitor(rows);
  for (auto _ : state)
    if (isam::scan(h, {index, {}, {}, false}, visit).code() != 0) state.SkipWithError("scan failed");
  state.SetItemsProcessed(rows);
  zenfo::bench::mustDo(VmxClose(h).code(), "a close");
}

// Raw SQLite stepping the statement the scan steps, taking each key and decoding each record
// as the scan does: the same work without the engine around it.
void rawScan(benchmark::State& state, const char* sql) {
  Raw raw;
  sqlite3_stmt* st = raw.prepare(sql);
  isam::Template tmpl;
  zenfo::bench::mustMake(isam::Template::parse(kTemplate, tmpl), "the template");
  const std::vector<isam::FieldType> slots = isam::detail::slotTypes(tmpl);
  std::string key;
  isam::Record record;
  int64_t rows = 0;
  for (auto _ : state) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      key.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
      if (!isam::detail::decodeSlots(slots, sqlite3_column_blob(st, 1), static_cast<size_t>(sqlite3_column_bytes(st, 1)),
                                     record))
        state.SkipWithError("a record did not decode");
      benchmark::DoNotOptimize(key.data());
      benchmark::DoNotOptimize(record.data());
      ++rows;
    }
    sqlite3_reset(st);
  }
  state.SetItemsProcessed(rows);
  sqlite3_finalize(st);
}

// A scan by the primary key through a handle opened for it, as a report opens its files: every
// page comes from the file (the system's cache), each checked against its checksum, or not.
void scanFromOpening(benchmark::State& state, const std::string& path) {
  int64_t rows = 0;
  for (auto _ : state) {
    int32_t h;
    zenfo::bench::mustDo(VmxOpen(path, 0, 3, h, "").code(), "an open");
    if (isam::scan(h, {0, {}, {}, false}, [&](const std::string& key, const isam::Record& r) {
          benchmark::DoNotOptimize(key.data());
          benchmark::DoNotOptimize(r.data());
          ++rows;
          return true;
        }).code() != 0)
      state.SkipWithError("scan failed");
    zenfo::bench::mustDo(VmxClose(h).code(), "a close");
  }
  state.SetItemsProcessed(rows);
}
void Engine_ScanPrimaryFromOpening(benchmark::State& state) { scanFromOpening(state, populated()); }
BENCHMARK(Engine_ScanPrimaryFromOpening)->Unit(benchmark::kMillisecond);
void NoChecksums_ScanPrimaryFromOpening(benchmark::State& state) {
  const std::string path = populatedWithoutChecksums();
  const WithoutChecksums old;
  scanFromOpening(state, path);
}
BENCHMARK(NoChecksums_ScanPrimaryFromOpening)->Unit(benchmark::kMillisecond);

void Engine_ScanPrimary(benchmark::State& state) { engineScan(state, 0); }
BENCHMARK(Engine_ScanPrimary)->Unit(benchmark::kMillisecond);
void Raw_ScanPrimary(benchmark::State& state) { rawScan(state, "SELECT k, d FROM records ORDER BY k"); }
BENCHMARK(Raw_ScanPrimary)->Unit(benchmark::kMillisecond);
void Engine_ScanIndex(benchmark::State& state) { engineScan(state, 2); }
BENCHMARK(Engine_ScanIndex)->Unit(benchmark::kMillisecond);
void Raw_ScanIndex(benchmark::State& state) { rawScan(state, "SELECT k, d FROM records ORDER BY i2, k"); }
BENCHMARK(Raw_ScanIndex)->Unit(benchmark::kMillisecond);

// The scan as it was before it took its rows ahead of the visitor: one statement on the handle's
// connection stepped from the first record to the last under one read transaction, each record
// decoded and handed over as it is read. The scan that takes its rows first is set beside it.
void Streamed_ScanPrimary(benchmark::State& state) {
  int32_t h;
  zenfo::bench::mustDo(VmxOpen(populated(), 0, 3, h, "").code(), "an open");
  isam::detail::HandleParts parts;
  if (!isam::detail::handleParts(h, parts)) {
    state.SkipWithError("the handle has no connection");
    zenfo::bench::mustDo(VmxClose(h).code(), "a close");
    return;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v3(parts.db, "SELECT k, d FROM records ORDER BY k", -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  int64_t rows = 0;
  const isam::ScanVisitor visit = countingVisitor(rows);
  for (auto _ : state) zenfo::bench::mustDo(isam::detail::stepRecords(parts.db, st, *parts.tmpl, visit), "a scan");
  state.SetItemsProcessed(rows);
  sqlite3_finalize(st);
  zenfo::bench::mustDo(VmxClose(h).code(), "a close");
}
BENCHMARK(Streamed_ScanPrimary)->Unit(benchmark::kMillisecond);
void Engine_ScanPrimaryTaken(benchmark::State& state) { engineScan(state, 0); }
BENCHMARK(Engine_ScanPrimaryTaken)->Unit(benchmark::kMillisecond);

// The same scan with its memory bound at a megabyte: nine tenths of the range go through the
// scan's temporary file, written while the rows are taken and read back as they are handed over.
void Engine_ScanPrimaryPastMemoryBound(benchmark::State& state) {
  isam::detail::setScanMemoryBound(size_t(1) << 20);
  engineScan(state, 0);
  isam::detail::setScanMemoryBound(0);
}
BENCHMARK(Engine_ScanPrimaryPastMemoryBound)->Unit(benchmark::kMillisecond);

// A report (a scan summing an amount) over every record of a file, or over its first twelfth (a
// month of a year), and another process committing units flat out on the same file, each
// rewriting two records of the whole file and adding one after it; one report at a time, or four
// at once (three more processes reporting back to back beside this one). Over files of 100,000, a
// million and three million records, in three rounds, each of which takes the writer's units with
// nobody reading, the reports alone, and both together, in turns: on a shared machine the speed
// of the same work drifts by half within a run, and phases one after the other would set that
// drift against one side. A unit of the writer counts as beside the reports only when a report
// was under way as it began or ended. Each figure is the median of the rounds' figures, with the
// worst round's beside it (the counter "worst"); the reports say how often a take copied the file
// and how much of the temporary folder a report used at most (the copy and its spilled rows), in
// bytes of the file.
struct Contention {
  double reportAlone = 0, reportBeside = 0;             // median report, seconds
  double writerIdle = 0, writerSlowestIdle = 0;         // units, seconds
  double writerBeside = 0, writerSlowestBeside = 0;
  // The worst round of each (the largest).
  double worstReportBeside = 0, worstWriterBeside = 0, worstWriterSlowestBeside = 0;
  double copiedShare = 0;  // reports beside the writer that copied the file, of all
  double temporaryShare = 0; // the most of the temporary folder one report used, in bytes of the file
  double copiedBytesShare = 0; // the bytes a report copied, the most of any, in bytes of the file
  bool failed = false;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double slowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The reports under way in any of the processes, in memory they share with the writer.
std::atomic<int>* sharedReportCount() {
  static std::atomic<int>* count = [] {
    void* memory = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : new (memory) std::atomic<int>(0);
  }();
  return count;
}

// The writer on a file of `records` records, adding records from `firstNew` on, told through `told`: 'i' takes `idleUnits` units
// with nobody reading and answers 'a'; 'g' goes on with units `pauseMs` apart (0: flat out) until
// 'p', after which it answers with that round's figures (the median and the slowest unit idle,
// the same over its units beside a report, and whether every unit committed); 's' stops it.
[[noreturn]] void writeUnits(const std::string& path, int records, KeyShape shape, int firstNew, int pauseMs,
                             int idleUnits, int told, int answer) {
  int32_t w;
  if (VmxOpen(path, 0, 3, w, "").code()) _exit(1);
  std::mt19937 random(11);
  int next = firstNew;
  bool failed = false;
  isam::Record r;
  std::string k2, k3;
  std::atomic<int>* const reporting = sharedReportCount();
  auto unit = [&] {
    const auto start = std::chrono::steady_clock::now();
    if (isam::beginUnit({w}).code()) {
      failed = true;
      return secondsSince(start);
    }
    int16_t st = 0;
    for (int i : {int(random() % records) + 1, int(random() % records) + 1}) {
      if (!st) st = VmxGet(w, 0, isam::Find, shapedKey(shape, i, records), k2, k3, r).code();
      if (!st) {
        r[5] = std::get<double>(r[5]) + 1;
        st = VmxPut(w, shapedKey(shape, i, records), r, isam::Rewrite).code();
      }
    }
    ++next;
    if (!st) st = VmxPut(w, shapedKey(shape, next, records), makeRecord(next), isam::InsertOnly).code();
    const int16_t end = st ? isam::rollbackUnit().code() : isam::commitUnit().code();
    failed = failed || st || end;
    return secondsSince(start);
  };
  std::vector<double> idle, beside;
  for (char c; ::read(told, &c, 1) == 1 && c != 's';) {
    if (c == 'i') {
      idle.clear();
      for (int n = 0; n < idleUnits; ++n) idle.push_back(unit());
      if (::write(answer, "a", 1) != 1) _exit(1);
      continue;
    }
    if (c != 'g') continue;
    beside.clear();
    pollfd said{told, POLLIN, 0};
    for (bool first = true; ::poll(&said, 1, first ? 0 : pauseMs) == 0; first = false) {
      const bool before = reporting->load() > 0;
      const double took = unit();
      if (before || reporting->load() > 0) beside.push_back(took);
    }
    if (::read(told, &c, 1) != 1 || c != 'p') _exit(1);
    const double figures[5] = {median(idle), slowest(idle), median(beside), slowest(beside), failed ? 1.0 : 0.0};
    if (::write(answer, figures, sizeof figures) != ssize_t(sizeof figures)) _exit(1);
  }
  _exit(0);
}

// The report over `to` records from the first, on handle `h`: its time, or a negative one when
// it failed; `used` the most of the temporary folder it held at once (a copy of the file, or the
// rows it spilled, which go when it copies; rows spilled again after a start count again, so
// this may say more than it held), `copied` the bytes of a copy of the file.
double report(int32_t h, const std::string& from, const std::string& to, size_t& used, size_t& copied) {
  std::atomic<int>* const reporting = sharedReportCount();
  const isam::detail::ScanTemporaryUse before = isam::detail::scanTemporaryUse();
  reporting->fetch_add(1);
  const auto start = std::chrono::steady_clock::now();
  double total = 0;
  const int16_t status = isam::scan(h, {0, from, to, false}, [&](const std::string&, const isam::Record& r) {
    total += std::get<double>(r[4]);
    return true;
  }).code();
  const double took = secondsSince(start);
  reporting->fetch_sub(1);
  benchmark::DoNotOptimize(total);
  const isam::detail::ScanTemporaryUse after = isam::detail::scanTemporaryUse();
  copied = after.copied - before.copied;
  used = std::max(copied, after.spilled - before.spilled);
  return status ? -1 : took;
}

// The same report in a process of its own that opens the file for it, as a workstation's report
// does: nothing of this process's earlier scans (its handle's cache, its pieces' memory) helps it.
double freshReport(const std::string& path, const std::string& from, const std::string& to, size_t& used,
                   size_t& copied) {
  int answer[2];
  if (::pipe(answer)) return -1;
  double figures[3] = {-1, 0, 0};
  const pid_t pid = ::fork();
  if (pid == 0) {
    int32_t h;
    size_t u = 0, c = 0;
    if (VmxOpen(path, 0, 3, h, "").code() == 0) figures[0] = report(h, from, to, u, c);
    figures[1] = double(u);
    figures[2] = double(c);
    _exit(::write(answer[1], figures, sizeof figures) == ssize_t(sizeof figures) ? 0 : 1);
  }
  const bool told = pid > 0 && ::read(answer[0], figures, sizeof figures) == ssize_t(sizeof figures);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  ::close(answer[0]);
  ::close(answer[1]);
  used = size_t(figures[1]);
  copied = size_t(figures[2]);
  return told ? figures[0] : -1;
}

// Processes reporting back to back beside this one, `count` reports each, until they are done.
std::vector<pid_t> reportersBeside(const std::string& path, int others, int count, const std::string& from,
                                   const std::string& to) {
  std::vector<pid_t> pids;
  for (int n = 0; n < others; ++n) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int32_t h;
      if (VmxOpen(path, 0, 3, h, "").code()) _exit(1);
      size_t used, copied;
      for (int i = 0; i < count; ++i)
        if (report(h, from, to, used, copied) < 0) _exit(1);
      _exit(0);
    }
    pids.push_back(pid);
  }
  return pids;
}

bool allEnded(const std::vector<pid_t>& pids) {
  bool ok = true;
  for (pid_t pid : pids) {
    int status = 0;
    ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  return ok;
}

// The file of `records` records of keys of `shape` the contention is measured on, made once for each.
std::string reportFile(int records, KeyShape shape) {
  static std::map<std::pair<int, KeyShape>, std::string> made;
  const auto key = std::pair{records, shape};
  auto found = made.find(key);
  if (found == made.end())
    found = made.emplace(key, populate("report" + std::to_string(records) + "-" + std::to_string(int(shape)), records, shape))
                .first;
  return found->second;
}

// What a measurement sets beside the writer: how many reports at once, over which share of the
// file, on keys of which shape, and how their takes keep one state (copyAfterRows as the scans'
// seam takes it: 0 as they judge, 1 copying the file as soon as they go whole, SIZE_MAX holding
// the range to its end).
struct Beside {
  int reporters = 1, share = 1;
  KeyShape shape = KeyShape::Even;
  size_t copyAfterRows = 0;
};

Contention measureContention(int records, int pauseMs, Beside beside) {
  Contention out;
  const int reporters = beside.reporters;
  const std::string path = reportFile(records, beside.shape);
  const std::string from = shapedKey(beside.shape, 1, records), to = shapedKey(beside.shape, records / beside.share, records);
  const isam::detail::ScanTakeSettings oldSettings = isam::detail::setScanTakeSettings({0, {}, beside.copyAfterRows, {}});
  // Fewer reports over the larger ranges, each of which takes seconds; three a round at least.
  // Beside a writer that pauses, enough of them for a dozen of its units to meet them.
  const int perRound = zenfo::bench::sized(pauseMs ? 4 : std::clamp(500000 * beside.share / records, 3, 5), 1);
  constexpr int kRounds = 3;
  int told[2], answer[2];
  if (!sharedReportCount() || ::pipe(told) || ::pipe(answer)) {
    out.failed = true;
    return out;
  }
  // The writer is started before this process opens the file, so that it inherits no state of
  // this process's connections to it.
  // Each measurement on a file adds its records after those of the ones before it.
  static std::map<int, int> measurements;
  const int firstNew = records * (2 + measurements[records]++);
  const pid_t writer = ::fork();
  if (writer == 0)
    writeUnits(path, records, beside.shape, firstNew, pauseMs, zenfo::bench::sized(30, 5), told[0], answer[1]);
  int32_t h = 0;
  if (writer < 0 || VmxOpen(path, 0, 3, h, "").code()) out.failed = true;
  const double fileBytes = double(std::filesystem::file_size(path + ".ISD"));
  std::vector<double> alone, besideRound, idleRound, idleSlowestRound, writerRound, slowestRound;
  int copiedReports = 0, besideReports = 0;
  char c;
  for (int round = 0; round < kRounds && !out.failed; ++round) {
    if (::write(told[1], "i", 1) != 1 || ::read(answer[0], &c, 1) != 1 || c != 'a') {
      out.failed = true;
      break;
    }
    std::vector<double> aloneThisRound, besideThisRound;
    size_t used = 0, copied = 0;
    {
      const std::vector<pid_t> others = reportersBeside(path, reporters - 1, perRound, from, to);
      for (int n = 0; n < perRound && !out.failed; ++n) aloneThisRound.push_back(report(h, from, to, used, copied));
      out.failed = !allEnded(others) || out.failed;
    }
    if (out.failed || ::write(told[1], "g", 1) != 1) {
      out.failed = true;
      break;
    }
    {
      const std::vector<pid_t> others = reportersBeside(path, reporters - 1, perRound, from, to);
      for (int n = 0; n < perRound && !out.failed; ++n) {
        besideThisRound.push_back(freshReport(path, from, to, used, copied));
        ++besideReports;
        copiedReports += copied > 0;
        out.temporaryShare = std::max(out.temporaryShare, double(used) / fileBytes);
        out.copiedBytesShare = std::max(out.copiedBytesShare, double(copied) / fileBytes);
      }
      out.failed = !allEnded(others) || out.failed;
    }
    double figures[5] = {0, 0, 0, 0, 1};
    if (::write(told[1], "p", 1) != 1 || ::read(answer[0], figures, sizeof figures) != ssize_t(sizeof figures) ||
        figures[4] != 0)
      out.failed = true;
    for (double t : aloneThisRound) out.failed = out.failed || t < 0;
    for (double t : besideThisRound) out.failed = out.failed || t < 0;
    alone.push_back(median(aloneThisRound));
    besideRound.push_back(median(besideThisRound));
    idleRound.push_back(figures[0]);
    idleSlowestRound.push_back(figures[1]);
    writerRound.push_back(figures[2]);
    slowestRound.push_back(figures[3]);
  }
  if (writer > 0) {
    if (::write(told[1], "s", 1) != 1) ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
  }
  for (int fd : {told[0], told[1], answer[0], answer[1]}) ::close(fd);
  if (h) zenfo::bench::mustDo(VmxClose(h).code(), "a close");
  isam::detail::setScanTakeSettings(oldSettings);
  out.reportAlone = median(alone);
  out.reportBeside = median(besideRound);
  out.writerIdle = median(idleRound);
  out.writerSlowestIdle = median(idleSlowestRound);
  out.writerBeside = median(writerRound);
  out.writerSlowestBeside = median(slowestRound);
  out.worstReportBeside = slowest(besideRound);
  out.worstWriterBeside = slowest(writerRound);
  out.worstWriterSlowestBeside = slowest(slowestRound);
  out.copiedShare = besideReports ? double(copiedReports) / besideReports : 0;
  return out;
}

const Contention& contention(int records, int pauseMs, Beside beside) {
  static std::map<std::tuple<int, int, int, int, KeyShape, size_t>, Contention> measured;
  const auto key = std::tuple{records, pauseMs, beside.reporters, beside.share, beside.shape, beside.copyAfterRows};
  auto found = measured.find(key);
  if (found == measured.end()) found = measured.emplace(key, measureContention(records, pauseMs, beside)).first;
  return found->second;
}

void reportFigure(benchmark::State& state, double Contention::*figure, double Contention::*worst = nullptr,
                  int pauseMs = 0, Beside beside = {}) {
  const Contention& c = contention(int(state.range(0)), pauseMs, beside);
  if (c.failed) {
    state.SkipWithError("a scan or a unit failed");
    return;
  }
  for (auto _ : state) state.SetIterationTime(c.*figure);
  if (worst) state.counters["worst"] = c.*worst;
  state.counters["copied"] = c.copiedShare;
  state.counters["temporary"] = c.temporaryShare;
}
// The sizes of file the contention is measured over; each figure names its size.
void contentionSizes(benchmark::internal::Benchmark* b) {
  for (int records : {100000, 1000000, 3000000}) b->Arg(zenfo::bench::sized(records, records / 1000));
  b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
// The same writer as a workstation that saves about once a second, beside the reports over the
// largest file: a take goes in parts until a save starts it again, and the rest then goes whole
// (copied, over a range this long), so such a save waits for a part of it, or once for the copy.
constexpr int kSavePauseMs = 1000;
void pacedSize(benchmark::internal::Benchmark* b) {
  b->Arg(zenfo::bench::sized(3000000, 3000))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The figures, in seconds (a share of the file's bytes where the name says so): beside the writer
// one report at a time, four at once, a report over the first twelfth of the file (what it
// copied at most), and the writer saving once a second (its slowest unit, and the reports: each
// save between two parts of a take starts it again).
constexpr Beside kOne{1, 1}, kFourReports{4, 1}, kTwelfth{1, 12};
struct ContentionFigure {
  const char* name;
  double Contention::*figure;
  double Contention::*worst;
  int pauseMs;
  Beside beside;
};
const ContentionFigure kContentionFigures[] = {
    {"Report_Alone", &Contention::reportAlone, nullptr, 0, kOne},
    {"Report_BesideWriter", &Contention::reportBeside, &Contention::worstReportBeside, 0, kOne},
    {"Writer_UnitIdle", &Contention::writerIdle, nullptr, 0, kOne},
    {"Writer_SlowestUnitIdle", &Contention::writerSlowestIdle, nullptr, 0, kOne},
    {"Writer_UnitBesideReport", &Contention::writerBeside, &Contention::worstWriterBeside, 0, kOne},
    {"Writer_SlowestUnitBesideReport", &Contention::writerSlowestBeside, &Contention::worstWriterSlowestBeside, 0, kOne},
    {"Writer_UnitIdleBesideFour", &Contention::writerIdle, nullptr, 0, kFourReports},
    {"Writer_SlowestUnitIdleBesideFour", &Contention::writerSlowestIdle, nullptr, 0, kFourReports},
    {"Writer_UnitBesideFourReports", &Contention::writerBeside, &Contention::worstWriterBeside, 0, kFourReports},
    {"Writer_SlowestUnitBesideFourReports", &Contention::writerSlowestBeside, &Contention::worstWriterSlowestBeside, 0,
     kFourReports},
    {"Report_TwelfthCopiedShareOfFile", &Contention::copiedBytesShare, nullptr, 0, kTwelfth},
    {"Writer_SlowestUnitBesideTwelfth", &Contention::writerSlowestBeside, &Contention::worstWriterSlowestBeside, 0,
     kTwelfth},
    {"Report_TemporaryShareOfFile", &Contention::temporaryShare, nullptr, 0, kOne},
    {"Writer_SlowestPacedUnitIdle", &Contention::writerSlowestIdle, nullptr, kSavePauseMs, kOne},
    {"Writer_SlowestPacedUnitBesideReport", &Contention::writerSlowestBeside, &Contention::worstWriterSlowestBeside,
     kSavePauseMs, kOne},
    {"Report_BesidePacedWriter", &Contention::reportBeside, &Contention::worstReportBeside, kSavePauseMs, kOne},
};

// Over a million records of each shape of key (the shape the second argument, KeyShape's order):
// the report over a twelfth as the take judges, holding it to its end and copying the file as soon
// as it goes whole; the report over the whole file as the take judges and holding it. scripts/bench
// runs each shape in processes of its own, several times, and judges the median.
constexpr size_t kHold = SIZE_MAX, kCopy = 1;
const ContentionFigure kShapeFigures[] = {
    {"Shape_TwelfthCopiedShareOfFile", &Contention::copiedBytesShare, nullptr, 0, {1, 12}},
    {"Shape_WriterSlowestBesideTwelfth", &Contention::writerSlowestBeside, nullptr, 0, {1, 12}},
    {"Shape_WriterSlowestBesideTwelfthHeld", &Contention::writerSlowestBeside, nullptr, 0, {1, 12, {}, kHold}},
    {"Shape_WriterSlowestBesideTwelfthCopied", &Contention::writerSlowestBeside, nullptr, 0, {1, 12, {}, kCopy}},
    {"Shape_WholeCopiedShareOfReports", &Contention::copiedShare, nullptr, 0, {1, 1}},
    {"Shape_WriterSlowestBesideWhole", &Contention::writerSlowestBeside, nullptr, 0, {1, 1}},
    {"Shape_WriterSlowestBesideWholeHeld", &Contention::writerSlowestBeside, nullptr, 0, {1, 1, {}, kHold}},
    {"Shape_ReportBesideWriter", &Contention::reportBeside, nullptr, 0, {1, 1}},
    {"Shape_ReportAlone", &Contention::reportAlone, nullptr, 0, {1, 1}},
};
void shapeSizes(benchmark::internal::Benchmark* b) {
  for (KeyShape shape : kShapes) b->Args({zenfo::bench::sized(1000000, 1000), int(shape)});
  b->ArgNames({"records", "shape"})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

const bool contentionRegistered = [] {
  for (const ContentionFigure& f : kContentionFigures)
    benchmark::RegisterBenchmark(f.name, [f](benchmark::State& state) {
      reportFigure(state, f.figure, f.worst, f.pauseMs, f.beside);
    })->Apply(f.pauseMs ? pacedSize : contentionSizes);
  for (const ContentionFigure& f : kShapeFigures)
    benchmark::RegisterBenchmark(f.name, [f](benchmark::State& state) {
      Beside beside = f.beside;
      beside.shape = KeyShape(state.range(1));
      reportFigure(state, f.figure, f.worst, f.pauseMs, beside);
    })->Apply(shapeSizes);
  return true;
}();

// Another process on a file of a few thousand records: scanning it over and over with a visitor
// that spends about a millisecond on each record (a report composing its pages), or idle.
class Neighbour {
 public:
  static constexpr int kRecords = 3000;
  Neighbour(const std::string& path, bool scanning) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      int32_t h;
      if (VmxOpen(path, 0, 3, h, "").code()) _exit(1);
      bool told = false;
      auto tell = [&] {
        if (!told && ::write(ready[1], "r", 1) == 1) told = true;
      };
      if (!scanning) {
        tell();
        for (;;) ::pause();
      }
      // The child only keeps a reader beside the writer: what it reads is not looked at. Its
      // scans end whole or kept busy by the writer; any other end stops it, and stop() says so.
      for (;;) {
        const int16_t ended = isam::scan(h, {2, {}, {}, false}, [&](const std::string&, const isam::Record&) {
          tell();
          ::usleep(1000);
          return true;
        }).code();
        if (ended != isam::Ok && ended != isam::Busy) _exit(ended);
      }
    }
    char c;
    if (pid_ > 0 && ::read(ready[0], &c, 1) != 1) stop();
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~Neighbour() { stop(); }

 private:
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    if (WIFEXITED(status))
      std::fprintf(stderr, "the neighbour stopped reading: its scan ended with status %d\n", WEXITSTATUS(status));
    pid_ = -1;
  }
  pid_t pid_ = -1;
};

// Durable puts of new records into the file the neighbour reads.
void putBeside(benchmark::State& state, bool scanning) {
  const std::string p = dir() + (scanning ? "/besidescan" : "/besideidle");
  zenfo::bench::mustDo(VmxKill(p).code(), "a kill");
  zenfo::bench::mustDo(VmxCreate(p, 8, 0, 0, 0, kTemplate).code(), "a create");
  int32_t h;
  zenfo::bench::mustDo(VmxOpen(p, 0, 3, h, "").code(), "an open");
  const int records = zenfo::bench::sized(Neighbour::kRecords, 50);
  zenfo::bench::mustDo(isam::beginTransaction(h).code(), "a transaction's begin");
  for (int i = 1; i <= records; ++i) zenfo::bench::mustWrite(VmxPut(h, key8(i), makeRecord(i), 1).code());
  zenfo::bench::mustDo(isam::commitTransaction(h).code(), "a commit");
  {
    const Neighbour neighbour(p, scanning);
    int i = records;
    for (auto _ : state) {
      ++i;
      if (VmxPut(h, key8(i), makeRecord(i), 0).code()) {
        state.SkipWithError("the put failed");
        break;
      }
    }
  }
  zenfo::bench::mustDo(VmxClose(h).code(), "a close");
}
void Engine_PutBesideIdleReader(benchmark::State& state) { putBeside(state, false); }
BENCHMARK(Engine_PutBesideIdleReader)->Unit(benchmark::kMillisecond);
void Engine_PutBesideSlowScan(benchmark::State& state) { putBeside(state, true); }
BENCHMARK(Engine_PutBesideSlowScan)->Unit(benchmark::kMillisecond);

void Engine_BulkInsert(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string p = dir() + "/bulk";
    zenfo::bench::mustDo(VmxKill(p).code(), "a kill");
    zenfo::bench::mustDo(VmxCreate(p, 8, 0, 0, 0, kTemplate).code(), "a create");
    int32_t h;
    zenfo::bench::mustDo(VmxOpen(p, 0, 3, h, "").code(), "an open");
    state.ResumeTiming();
    zenfo::bench::mustDo(isam::beginTransaction(h).code(), "a transaction's begin");
    for (int i = 1; i <= kBulkRecords; ++i) zenfo::bench::mustWrite(VmxPut(h, key8(i), makeRecord(i), 1).code());
    zenfo::bench::mustDo(isam::commitTransaction(h).code(), "a commit");
    n += kBulkRecords;
    zenfo::bench::mustDo(VmxClose(h).code(), "a close");
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(Engine_BulkInsert)->Unit(benchmark::kMillisecond);

void Raw_BulkInsert(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string p = dir() + "/rawbulk";
    zenfo::bench::mustDo(VmxKill(p).code(), "a kill");
    zenfo::bench::mustDo(VmxCreate(p, 8, 0, 0, 0, kTemplate).code(), "a create");
    sqlite3* db;
    sqlite3_open_v2((p + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName());
    isam::detail::registerCollation(db);
    if (!isam::detail::pragmas(db)) throw std::runtime_error("the file's pragmas were refused");
    sqlite3_stmt* ins;
    sqlite3_prepare_v2(db, "INSERT INTO records(k, d, i1, i2, i3) VALUES(?1, ?2, ?3, ?4, ?5)", -1, &ins, nullptr);
    isam::Template t;
    zenfo::bench::mustMake(isam::Template::parse(kTemplate, t), "the template");
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 1; i <= kBulkRecords; ++i) {
      const isam::Record r = makeRecord(i);
      const std::string k = key8(i), blob = isam::detail::encodeRecord(t, r);
      sqlite3_bind_text(ins, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(ins, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      for (int c = 0; c < 3; ++c) {
        const auto& s = std::get<std::string>(r[static_cast<size_t>(c)]);
        sqlite3_bind_text(ins, c + 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      sqlite3_step(ins);
      sqlite3_reset(ins);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    n += kBulkRecords;
    sqlite3_finalize(ins);
    sqlite3_close_v2(db);
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(Raw_BulkInsert)->Unit(benchmark::kMillisecond);

void durablePuts(benchmark::State& state, const std::string& name) {
  const std::string p = dir() + "/" + name;
  zenfo::bench::mustDo(VmxKill(p).code(), "a kill");
  zenfo::bench::mustDo(VmxCreate(p, 8, 0, 0, 0, kTemplate).code(), "a create");
  int32_t h;
  zenfo::bench::mustDo(VmxOpen(p, 0, 3, h, "").code(), "an open");
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(VmxPut(h, key8(i), makeRecord(i), 0).code());
  }
  zenfo::bench::mustDo(VmxClose(h).code(), "a close");
}
void Engine_DurablePut(benchmark::State& state) { durablePuts(state, "durable"); }
BENCHMARK(Engine_DurablePut);
void NoChecksums_DurablePut(benchmark::State& state) {
  const WithoutChecksums old;
  durablePuts(state, "durableplain");
}
BENCHMARK(NoChecksums_DurablePut);

// A registration's writes: 20 puts over four files (8, 8, 3 and 1), durable. As one unit, and as
// the four single-file transactions the unit replaces.
struct FourFiles {
  int32_t h[4] = {};
  FourFiles(const char* tag) {
    for (int f = 0; f < 4; ++f) {
      const std::string p = dir() + "/" + tag + std::to_string(f);
      zenfo::bench::mustDo(VmxKill(p).code(), "a kill");
      zenfo::bench::mustDo(VmxCreate(p, 8, 0, 0, 0, kTemplate).code(), "a create");
      zenfo::bench::mustDo(VmxOpen(p, 0, 3, h[f], "").code(), "an open");
    }
  }
  ~FourFiles() {
    for (int32_t x : h) zenfo::bench::mustDo(VmxClose(x).code(), "a close");
  }
  void puts(int file, int& i) {
    static constexpr int kPerFile[4] = {8, 8, 3, 1};
    for (int n = 0; n < kPerFile[file]; ++n, ++i) zenfo::bench::mustWrite(VmxPut(h[file], key8(i), makeRecord(i), 0).code());
  }
};

void Engine_UnitOfFourFiles(benchmark::State& state) {
  FourFiles files("unit");
  int i = 0;
  for (auto _ : state) {
    zenfo::bench::mustDo(isam::beginUnit({files.h, files.h + 4}).code(), "a unit's begin");
    for (int f = 0; f < 4; ++f) files.puts(f, i);
    benchmark::DoNotOptimize(isam::commitUnit().code());
  }
}
BENCHMARK(Engine_UnitOfFourFiles)->Unit(benchmark::kMillisecond);

void Engine_FourTransactions(benchmark::State& state) {
  FourFiles files("four");
  int i = 0;
  for (auto _ : state)
    for (int f = 0; f < 4; ++f) {
      zenfo::bench::mustDo(isam::beginTransaction(files.h[f]).code(), "a transaction's begin");
      files.puts(f, i);
      benchmark::DoNotOptimize(isam::commitTransaction(files.h[f]).code());
    }
}
BENCHMARK(Engine_FourTransactions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
