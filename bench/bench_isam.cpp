// The engine against raw SQLite with the same schema and prepared statements, side by side in
// one run: exact find by primary key and by a secondary index, a walk step, a scan of every
// record by the primary key and by a secondary index, bulk inserts and single durable puts; a
// scan from the opening and a durable put against the same on files without page checksums; a
// scan past its memory bound; and a report beside another process committing units flat out.
// Run through scripts/bench, which prints the ratios and checks them against the targets:
//   - a scan by the primary key and by a secondary index, and one nine tenths spilled past its
//     memory bound, within 1.3x of raw SQLite stepping one statement and decoding the same rows;
//     the scan taking its rows first within 1.10x of the scan streamed as before;
//   - over files of 100,000, a million and three million records, the report beside the writer
//     within 1.5x of the report alone; the writer's median unit beside the reports within 3x of
//     its median unit idle, its slowest under 0.5 s; the same writer saving once a second beside
//     the reports over the largest file, its slowest unit under 0.5 s;
//   - a durable put beside another process's slow scan within 3x of one beside an idle reader;
//   - a unit over four files within 1.5x of four transactions;
//   - with page checksums, a durable put within 1.05x and a scan from the opening within 1.10x of
//     the same on files without them.
#include "bench_support.h"
#include "isam/internal.h"
#include "isam/scan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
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

std::string populate(const std::string& name, int records = kRecords) {
  std::string p = dir() + "/" + name;
  VmxKill(p);
  VmxCreate(p, 8, 0, 0, 0, kTemplate);
  int32_t h;
  VmxOpen(p, 0, 3, h, "");
  isam::beginTransaction(h);
  for (int i = 1; i <= records; ++i) zenfo::bench::mustWrite(VmxPut(h, key8(i), makeRecord(i), 1));
  isam::commitTransaction(h);
  VmxClose(h);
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
    isam::detail::pragmas(db);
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
  VmxOpen(populated(), 0, 3, h, "");
  std::mt19937 rng(1);
  isam::Record r;
  std::string k2, k3;
  for (auto _ : state) benchmark::DoNotOptimize(VmxGet(h, 0, 1, key8(static_cast<int>(rng() % kRecords) + 1), k2, k3, r));
  VmxClose(h);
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
  VmxOpen(populated(), 0, 3, h, "");
  std::mt19937 rng(2);
  isam::Record r;
  std::string k2, k3;
  for (auto _ : state) {
    const int i = static_cast<int>(rng() % kRecords) + 1;
    benchmark::DoNotOptimize(VmxGet(h, 3, 1, std::get<std::string>(makeRecord(i)[2]), k2, k3, r));
  }
  VmxClose(h);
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
  VmxOpen(populated(), 0, 3, h, "");
  isam::Record r;
  std::string k2, k3;
  int64_t steps = 0;
  for (auto _ : state) {
    VmxBOF(h, index);
    while (VmxGet(h, index, 2, {}, k2, k3, r) == 0) ++steps;
  }
  state.SetItemsProcessed(steps);
  VmxClose(h);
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
  VmxOpen(populated(), 0, 3, h, "");
  int64_t rows = 0;
  const isam::ScanVisitor visit = countingVisitor(rows);
  for (auto _ : state)
    if (isam::scan(h, {index, {}, {}, false}, visit) != 0) state.SkipWithError("scan failed");
  state.SetItemsProcessed(rows);
  VmxClose(h);
}

// Raw SQLite stepping the statement the scan steps, taking each key and decoding each record
// as the scan does: the same work without the engine around it.
void rawScan(benchmark::State& state, const char* sql) {
  Raw raw;
  sqlite3_stmt* st = raw.prepare(sql);
  isam::Template tmpl;
  isam::Template::parse(kTemplate, tmpl);
  const std::vector<isam::FieldType> slots = isam::detail::slotTypes(tmpl);
  std::string key;
  isam::Record record;
  int64_t rows = 0;
  for (auto _ : state) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      key.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
      isam::detail::decodeSlots(slots, sqlite3_column_blob(st, 1), static_cast<size_t>(sqlite3_column_bytes(st, 1)), record);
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
    VmxOpen(path, 0, 3, h, "");
    if (isam::scan(h, {0, {}, {}, false}, [&](const std::string& key, const isam::Record& r) {
          benchmark::DoNotOptimize(key.data());
          benchmark::DoNotOptimize(r.data());
          ++rows;
          return true;
        }) != 0)
      state.SkipWithError("scan failed");
    VmxClose(h);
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
  VmxOpen(populated(), 0, 3, h, "");
  isam::detail::HandleParts parts;
  isam::detail::handleParts(h, parts);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v3(parts.db, "SELECT k, d FROM records ORDER BY k", -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  int64_t rows = 0;
  const isam::ScanVisitor visit = countingVisitor(rows);
  for (auto _ : state) isam::detail::stepRecords(parts.db, st, *parts.tmpl, visit);
  state.SetItemsProcessed(rows);
  sqlite3_finalize(st);
  VmxClose(h);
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

// A report over every record of a file (a scan summing an amount) and another process committing
// units flat out on the same file, each rewriting two records of the report's range and adding one
// after it. Measured once for each size of file (100,000, a million and three million records),
// each side alone and both together; the figures below hand the parts over to scripts/bench.
struct Contention {
  double reportAlone = 0, reportBeside = 0;                      // median report, seconds
  double writerIdle = 0, writerSlowestIdle = 0;            // units, seconds
  double writerBeside = 0, writerSlowestBeside = 0;
  bool failed = false;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The writer on a file of `records` records: `idleUnits` units with the reader idle, then units
// `pauseMs` apart (0: flat out) while the reader lets it go on, as many times as it does. The
// reader speaks through `told`: 'g' lets it go on, 'p' holds it (it answers 'a' once its last
// unit has committed), 's' stops it. It answers with the median and the slowest unit idle, the
// same over every unit it went on to, and whether every unit committed.
[[noreturn]] void writeUnits(const std::string& path, int records, int pauseMs, int idleUnits, int told, int answer) {
  int32_t w;
  if (VmxOpen(path, 0, 3, w, "")) _exit(1);
  std::mt19937 random(11);
  int next = records;
  bool failed = false;
  isam::Record r;
  std::string k2, k3;
  auto unit = [&] {
    const auto start = std::chrono::steady_clock::now();
    if (isam::beginUnit({w})) {
      failed = true;
      return secondsSince(start);
    }
    int16_t st = 0;
    for (int i : {int(random() % records) + 1, int(random() % records) + 1}) {
      if (!st) st = VmxGet(w, 0, isam::Find, key8(i), k2, k3, r);
      if (!st) {
        r[5] = std::get<double>(r[5]) + 1;
        st = VmxPut(w, key8(i), r, isam::Rewrite);
      }
    }
    ++next;
    if (!st) st = VmxPut(w, key8(next), makeRecord(next), isam::InsertOnly);
    const int16_t end = st ? isam::rollbackUnit() : isam::commitUnit();
    failed = failed || st || end;
    return secondsSince(start);
  };
  std::vector<double> idle, beside;
  for (int n = 0; n < idleUnits; ++n) idle.push_back(unit());
  if (::write(answer, "i", 1) != 1) _exit(1);
  for (char c; ::read(told, &c, 1) == 1 && c != 's';) {
    if (c != 'g') continue;
    // The first unit at once, the others `pauseMs` apart, until the reader says otherwise.
    pollfd said{told, POLLIN, 0};
    for (bool first = true; ::poll(&said, 1, first ? 0 : pauseMs) == 0; first = false) beside.push_back(unit());
    if (::read(told, &c, 1) != 1 || c != 'p' || ::write(answer, "a", 1) != 1) _exit(1);
  }
  auto slowest = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
  const double figures[5] = {median(idle), slowest(idle), median(beside), slowest(beside), failed ? 1.0 : 0.0};
  _exit(::write(answer, figures, sizeof figures) == ssize_t(sizeof figures) ? 0 : 1);
}

Contention measureContention(int records, int pauseMs) {
  Contention out;
  const std::string path = populate("report", records);
  // Fewer reports over the larger files, each of which takes seconds; three at least, for a median.
  // Beside a writer that pauses, enough of them for a dozen of its units to meet them.
  const int reports = zenfo::bench::sized(pauseMs ? 12 : std::clamp(1500000 / records, 3, 15), 2);
  // The reports alone and beside the writer take turns, a few of each at a time, so that both
  // medians come from the same stretches of the run: on a shared machine the speed of the same
  // report drifts by half within a run, and two phases one after the other would set that drift
  // against the writer.
  const int rounds = std::min(reports, 3);
  int told[2], answer[2];
  if (::pipe(told) || ::pipe(answer)) {
    out.failed = true;
    return out;
  }
  // The writer is started before this process opens the file, so that it inherits no state of
  // this process's connections to it; it takes its idle units at once, with nobody reading.
  const pid_t writer = ::fork();
  if (writer == 0) writeUnits(path, records, pauseMs, zenfo::bench::sized(100, 5), told[0], answer[1]);
  char c;
  int32_t h = 0;
  if (writer < 0 || ::read(answer[0], &c, 1) != 1 || VmxOpen(path, 0, 3, h, "")) out.failed = true;
  // The report: the amounts of the range summed, as a ledger total would.
  auto report = [&] {
    const auto start = std::chrono::steady_clock::now();
    double total = 0;
    if (isam::scan(h, {0, key8(1), key8(records), false}, [&](const std::string&, const isam::Record& r) {
          total += std::get<double>(r[4]);
          return true;
        }))
      out.failed = true;
    benchmark::DoNotOptimize(total);
    return secondsSince(start);
  };
  std::vector<double> alone, beside;
  double figures[5] = {0, 0, 0, 0, 1};
  for (int round = 0; round < rounds && !out.failed; ++round) {
    const int count = reports * (round + 1) / rounds - reports * round / rounds;
    for (int n = 0; n < count && !out.failed; ++n) alone.push_back(report());
    if (out.failed || ::write(told[1], "g", 1) != 1) {
      out.failed = true;
      break;
    }
    // The writer's first units beside the reports come before the first report.
    ::usleep(20000);
    for (int n = 0; n < count && !out.failed; ++n) beside.push_back(report());
    if (::write(told[1], "p", 1) != 1 || ::read(answer[0], &c, 1) != 1 || c != 'a') out.failed = true;
  }
  if (writer > 0) {
    if (out.failed || ::write(told[1], "s", 1) != 1 ||
        ::read(answer[0], figures, sizeof figures) != ssize_t(sizeof figures))
      ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
  }
  for (int fd : {told[0], told[1], answer[0], answer[1]}) ::close(fd);
  if (h) VmxClose(h);
  VmxKill(path);
  out.reportAlone = median(alone);
  out.reportBeside = median(beside);
  out.writerIdle = figures[0];
  out.writerSlowestIdle = figures[1];
  out.writerBeside = figures[2];
  out.writerSlowestBeside = figures[3];
  out.failed = out.failed || figures[4] != 0;
  return out;
}

const Contention& contention(int records, int pauseMs) {
  static std::map<std::pair<int, int>, Contention> measured;
  auto found = measured.find({records, pauseMs});
  if (found == measured.end()) found = measured.emplace(std::pair{records, pauseMs}, measureContention(records, pauseMs)).first;
  return found->second;
}

void reportFigure(benchmark::State& state, double Contention::*figure, int pauseMs = 0) {
  const Contention& c = contention(int(state.range(0)), pauseMs);
  if (c.failed) {
    state.SkipWithError("a scan or a unit failed");
    return;
  }
  for (auto _ : state) state.SetIterationTime(c.*figure);
}
// The sizes of file the contention is measured over; each figure names its size.
void contentionSizes(benchmark::internal::Benchmark* b) {
  for (int records : {100000, 1000000, 3000000}) b->Arg(zenfo::bench::sized(records, records / 1000));
  b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
void Report_Alone(benchmark::State& state) { reportFigure(state, &Contention::reportAlone); }
BENCHMARK(Report_Alone)->Apply(contentionSizes);
void Report_BesideWriter(benchmark::State& state) { reportFigure(state, &Contention::reportBeside); }
BENCHMARK(Report_BesideWriter)->Apply(contentionSizes);
void Writer_UnitIdle(benchmark::State& state) { reportFigure(state, &Contention::writerIdle); }
BENCHMARK(Writer_UnitIdle)->Apply(contentionSizes);
void Writer_SlowestUnitIdle(benchmark::State& state) { reportFigure(state, &Contention::writerSlowestIdle); }
BENCHMARK(Writer_SlowestUnitIdle)->Apply(contentionSizes);
void Writer_UnitBesideReport(benchmark::State& state) { reportFigure(state, &Contention::writerBeside); }
BENCHMARK(Writer_UnitBesideReport)->Apply(contentionSizes);
void Writer_SlowestUnitBesideReport(benchmark::State& state) {
  reportFigure(state, &Contention::writerSlowestBeside);
}
BENCHMARK(Writer_SlowestUnitBesideReport)->Apply(contentionSizes);

// The same writer as a workstation that saves about once a second, beside the reports over the
// largest file: a take that no commit starts again more than a few times goes in parts, and such
// a save waits for one part of it at most.
constexpr int kSavePauseMs = 1000;
void pacedSize(benchmark::internal::Benchmark* b) {
  b->Arg(zenfo::bench::sized(3000000, 3000))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
void Writer_SlowestPacedUnitIdle(benchmark::State& state) {
  reportFigure(state, &Contention::writerSlowestIdle, kSavePauseMs);
}
BENCHMARK(Writer_SlowestPacedUnitIdle)->Apply(pacedSize);
void Writer_SlowestPacedUnitBesideReport(benchmark::State& state) {
  reportFigure(state, &Contention::writerSlowestBeside, kSavePauseMs);
}
BENCHMARK(Writer_SlowestPacedUnitBesideReport)->Apply(pacedSize);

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
      if (VmxOpen(path, 0, 3, h, "")) _exit(1);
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
        });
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
  VmxKill(p);
  VmxCreate(p, 8, 0, 0, 0, kTemplate);
  int32_t h;
  VmxOpen(p, 0, 3, h, "");
  const int records = zenfo::bench::sized(Neighbour::kRecords, 50);
  isam::beginTransaction(h);
  for (int i = 1; i <= records; ++i) zenfo::bench::mustWrite(VmxPut(h, key8(i), makeRecord(i), 1));
  isam::commitTransaction(h);
  {
    const Neighbour neighbour(p, scanning);
    int i = records;
    for (auto _ : state) {
      ++i;
      if (VmxPut(h, key8(i), makeRecord(i), 0)) {
        state.SkipWithError("the put failed");
        break;
      }
    }
  }
  VmxClose(h);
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
    VmxKill(p);
    VmxCreate(p, 8, 0, 0, 0, kTemplate);
    int32_t h;
    VmxOpen(p, 0, 3, h, "");
    state.ResumeTiming();
    isam::beginTransaction(h);
    for (int i = 1; i <= kBulkRecords; ++i) zenfo::bench::mustWrite(VmxPut(h, key8(i), makeRecord(i), 1));
    isam::commitTransaction(h);
    n += kBulkRecords;
    VmxClose(h);
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(Engine_BulkInsert)->Unit(benchmark::kMillisecond);

void Raw_BulkInsert(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string p = dir() + "/rawbulk";
    VmxKill(p);
    VmxCreate(p, 8, 0, 0, 0, kTemplate);
    sqlite3* db;
    sqlite3_open_v2((p + ".ISD").c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName());
    isam::detail::registerCollation(db);
    isam::detail::pragmas(db);
    sqlite3_stmt* ins;
    sqlite3_prepare_v2(db, "INSERT INTO records(k, d, i1, i2, i3) VALUES(?1, ?2, ?3, ?4, ?5)", -1, &ins, nullptr);
    isam::Template t;
    isam::Template::parse(kTemplate, t);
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
  VmxKill(p);
  VmxCreate(p, 8, 0, 0, 0, kTemplate);
  int32_t h;
  VmxOpen(p, 0, 3, h, "");
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(VmxPut(h, key8(i), makeRecord(i), 0));
  }
  VmxClose(h);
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
      VmxKill(p);
      VmxCreate(p, 8, 0, 0, 0, kTemplate);
      VmxOpen(p, 0, 3, h[f], "");
    }
  }
  ~FourFiles() {
    for (int32_t x : h) VmxClose(x);
  }
  void puts(int file, int& i) {
    static constexpr int kPerFile[4] = {8, 8, 3, 1};
    for (int n = 0; n < kPerFile[file]; ++n, ++i) zenfo::bench::mustWrite(VmxPut(h[file], key8(i), makeRecord(i), 0));
  }
};

void Engine_UnitOfFourFiles(benchmark::State& state) {
  FourFiles files("unit");
  int i = 0;
  for (auto _ : state) {
    isam::beginUnit({files.h, files.h + 4});
    for (int f = 0; f < 4; ++f) files.puts(f, i);
    benchmark::DoNotOptimize(isam::commitUnit());
  }
}
BENCHMARK(Engine_UnitOfFourFiles)->Unit(benchmark::kMillisecond);

void Engine_FourTransactions(benchmark::State& state) {
  FourFiles files("four");
  int i = 0;
  for (auto _ : state)
    for (int f = 0; f < 4; ++f) {
      isam::beginTransaction(files.h[f]);
      files.puts(f, i);
      benchmark::DoNotOptimize(isam::commitTransaction(files.h[f]));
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
