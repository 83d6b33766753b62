// Typed tables against the same engine calls made by hand (VmxGet, then the record's own
// conversion), side by side in one run: exact find by primary key, by a secondary index, and a
// walk of the whole file. Run through scripts/bench, which prints the ratios.
#include "bench_support.h"
#include "common/records/bank_records.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace zenfo;
using Movements = Table<BankMovementRecord>;

// Read once at start-up; records are numbered 1 to kRecords, and the finds wrap their counter to
// that same range.
const int kRecords = bench::sized(20000, 100);

// Zero padding keeps text order equal to number order, so 42 gives "00000042" and sorts before
// "00000100". Set-up and finds both build their keys here, so they match character for character.
std::string key8(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%08d", i);
  return b;
}

// The record depends on i alone, so the index benchmarks can rebuild a stored key without reading
// the file. For i = 1000 the account is "00003" and the date "20240521", which makes the
// AccountDateKey "0000320240521". Account, month and day repeat together only every 83748 numbers,
// so no two of the 20000 records share that key.
BankMovementRecord movement(int i) {
  char account[8], date[16];
  std::snprintf(account, sizeof account, "%05d", i % 997);
  std::snprintf(date, sizeof date, "2024%02d%02d", i % 12 + 1, i % 28 + 1);
  BankMovementRecord r;
  r.AccountKey = account;
  r.MovementDate = date;
  r.AccountDateKey = r.AccountKey + r.MovementDate;
  r.MovementDescription = QStringLiteral("Movimento %1").arg(i);
  r.Debit = i * 1.25;
  return r;
}

// One populated "cx" shared by every benchmark, open for the whole run.
int32_t handle() {
  // Whichever benchmark asks first builds the file, so any one of them can run alone; later calls
  // only return the open handle.
  static int32_t h = [] {
    const std::string path = bench::scratchFolder("table") + "/cx";
    const DataFileInfo& info = *findDataFile("cx");
    zenfo::bench::mustDo(VmxCreate(path, info.keyLength, 0, 0, 0, std::string(info.templateText)).code(), "a create");
    int32_t opened = 0;
    zenfo::bench::mustDo(VmxOpen(path, 0, 3, opened, "").code(), "an open");
    // One transaction spans all the inserts, so they are committed together instead of one by one.
    zenfo::bench::mustDo(isam::beginTransaction(opened).code(), "a transaction's begin");
    for (int i = 1; i <= kRecords; ++i) zenfo::bench::mustWrite(VmxPut(opened, key8(i), movement(i).toRecord(), isam::InsertOnly).code());
    zenfo::bench::mustDo(isam::commitTransaction(opened).code(), "a commit");
    return opened;
  }();
  return h;
}

// The hand-written read the tables replace.
bool directFind(int index, const std::string& key, BankMovementRecord& out) {
  std::string indexValue, primaryKey;
  isam::Record values;
  // The conversion runs only after a read with status 0, so a failed read leaves `out` untouched.
  return VmxGet(handle(), index, isam::Find, key, indexValue, primaryKey, values).code() == 0 &&
         BankMovementRecord::fromRecord(values, out);
}

void Direct_FindPrimary(benchmark::State& state) {
  BankMovementRecord r;
  int i = 0;
  for (auto _ : state) {
    // The counter wraps after the last record: 19999 asks for key 20000 and 20000 for key 1 again,
    // so every key looked up was written by the set-up.
    benchmark::DoNotOptimize(directFind(0, key8(i++ % kRecords + 1), r));
  }
}
BENCHMARK(Direct_FindPrimary);

void Table_FindPrimary(benchmark::State& state) {
  // Built once outside the loop, so the timing covers the find and its key but not the table's
  // construction.
  const Movements t("cx", handle());
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.find(key8(i++ % kRecords + 1)));
  }
}
BENCHMARK(Table_FindPrimary);

// A table reached through the working context against one built over the handle at hand, each
// made afresh for every find as the rules make them.
void Handle_TableFind(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Movements("cx", handle()).find(key8(i++ % kRecords + 1)));
  }
}
BENCHMARK(Handle_TableFind);

void Context_TableFind(benchmark::State& state) {
  // The same "cx" opened by the context: its data directory the scratch folder, no company-year
  // in use.
  handle();
  workingContext().setDataPath(QString::fromStdString(bench::scratchFolder("table")) + u'/');
  // The file is opened only after the data path is set and the switch accepted.
  zenfo::bench::mustSwitch(workingContext().switchTo(QString(), QString(), CompanyRecord{}));
  zenfo::bench::mustDo(workingContext().openQuietly<BankMovementRecord>(), "an open");
  int i = 0;
  for (auto _ : state) {
    // The context is asked for its table in every iteration, so that lookup is part of the time,
    // as the construction is in Handle_TableFind.
    benchmark::DoNotOptimize(workingContext().table<BankMovementRecord>().find(key8(i++ % kRecords + 1)));
  }
}
BENCHMARK(Context_TableFind);

void Direct_FindIndex(benchmark::State& state) {
  BankMovementRecord r;
  int i = 0;
  for (auto _ : state) {
    // Index 3 is the one over AccountDateKey. Building a whole movement for its key is timed too,
    // equally here and in Table_FindIndex.
    benchmark::DoNotOptimize(directFind(3, movement(i++ % kRecords + 1).AccountDateKey.toStdString(), r));
  }
}
BENCHMARK(Direct_FindIndex);

void Table_FindIndex(benchmark::State& state) {
  const Movements t("cx", handle());
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        t.findBy<&BankMovementRecord::AccountDateKey>(movement(i++ % kRecords + 1).AccountDateKey.toStdString()));
  }
}
BENCHMARK(Table_FindIndex);

void Direct_Walk(benchmark::State& state) {
  for (auto _ : state) {
    // Next carries on from the current position, so each pass has to go back to the start before
    // it reads.
    zenfo::bench::mustDo(VmxBOF(handle(), 0).code(), "a rewind");
    std::string indexValue, primaryKey;
    isam::Record values;
    BankMovementRecord r;
    double total = 0;
    while (VmxGet(handle(), 0, isam::Next, {}, indexValue, primaryKey, values).code() == 0 &&
           BankMovementRecord::fromRecord(values, r))
      total += r.Debit;
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Direct_Walk)->Unit(benchmark::kMillisecond);

void Table_Walk(benchmark::State& state) {
  const Movements t("cx", handle());
  for (auto _ : state) {
    double total = 0;
    // A walk that runs past the last record ends with NotFound, so here that status means success;
    // returning true asks for the next record.
    if (t.walk(Movements::primary, Direction::Forward, [&](const Read<BankMovementRecord>& read) {
      total += read.record().Debit;
      return true;
    }) != isam::NotFound)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Table_Walk)->Unit(benchmark::kMillisecond);

void Direct_Scan(benchmark::State& state) {
  for (auto _ : state) {
    double total = 0;
    BankMovementRecord r;
    // A record that does not convert is left out of the total and the scan goes on, whereas
    // Direct_Walk stops there.
    if (isam::scan(handle(), {}, [&](const std::string&, const isam::Record& values) {
          if (BankMovementRecord::fromRecord(values, r)) total += r.Debit;
          return true;
        }).code() != 0)
      state.SkipWithError("scan failed");
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Direct_Scan)->Unit(benchmark::kMillisecond);

void Table_Scan(benchmark::State& state) {
  const Movements t("cx", handle());
  for (auto _ : state) {
    double total = 0;
    // With neither bound given the range covers the whole file. Unlike walk, a completed scan
    // returns 0.
    if (t.scan(Movements::primary, std::nullopt, std::nullopt, Direction::Forward, [&](const Read<BankMovementRecord>& read) {
      total += read.record().Debit;
      return true;
    }) != 0)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Table_Scan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
