// The bank units at the size of a busy year: 100,000 movements in "cx", 50,000 due dates in each
// of "sd" and "sf". Posting one movement (target under 20 ms), cancelling a payment's movement,
// which walks both due-date books (under 0.5 s), and the cancellation list from a date in the
// last month (under 100 ms), each beside the engine's own durable put and a bare scan of the
// same index in the same run. Run through scripts/bench.
#include "bench_support.h"
#include "bank/movement_list.h"
#include "bank/movements.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/bank_records.h"
#include "common/records/data_files.h"
#include "common/records/due_date_record.h"
#include "common/records/new_company_files.h"
#include "common/records/table.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace zenfo;

// Movement keys run from 1 to kMovements and the counter "mcc" is set to the same figure.
// kDueDates counts one book, not both.
const int kMovements = zenfo::bench::sized<int>(100000, 300);
const int kDueDates = zenfo::bench::sized<int>(50000, 200);

// Zero padding makes text order follow number order: 9 becomes "00000009", which sorts before
// "00000010".
std::string eightDigits(int n) {
  char key[16];
  std::snprintf(key, sizeof key, "%08d", n);
  return key;
}

// Integer division spreads the records evenly: of 100,000, record 0 falls on 20160101, record
// 50,000 is 182 days on, 20160701, and the last is 364 days on, 20161230, as 2016 is a leap year.
QString dayOfYear(int i, int count) { return QDate(2016, 1, 1).addDays(i * 365 / count).toString(u"yyyyMMdd"); }

// Fills a file that has already been created. make gets the index from 0, while the keys start at
// 00000001, so record i is stored under i + 1.
template <typename R>
void fill(std::string_view prefix, int count, const std::function<R(int)>& make) {
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName(prefix), handle), "an open");
  const Table<R> table(prefix, handle);
  // One transaction holds the whole fill, so the puts are committed together rather than one at a
  // time.
  zenfo::bench::mustDo(isam::beginTransaction(handle).code(), "a transaction's begin");
  for (int i = 0; i < count; ++i) zenfo::bench::mustWrite(table.put(eightDigits(i + 1), make(i), isam::InsertOnly));
  zenfo::bench::mustDo(isam::commitTransaction(handle).code(), "a commit");
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
}

// Company AB's 2016 files, filled once for the whole run, with "pr" open as the program has it.
void fillYear() {
  // The library may call a benchmark function several times while it settles the iteration count.
  // The static initialiser runs on the first call only, so later calls find the files already
  // filled.
  static const bool filled = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("zenfo-bench-bank-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    workingContext().setDataPath(QString::fromStdString(dir.string()) + u'/');
    zenfo::bench::mustSwitch(workingContext().switchTo(QStringLiteral("AB"), QStringLiteral("2016"), CompanyReadRecord));
    zenfo::bench::mustMake(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet(), nullptr), "the year's files");
    fill<BankMovementRecord>("cx", kMovements, [](int i) {
      BankMovementRecord m;
      m.AccountKey = i % 2 ? QStringLiteral("99999") : QStringLiteral("00051");
      m.MovementDate = dayOfYear(i, kMovements);
      m.AccountDateKey = m.AccountKey + m.MovementDate;
      m.MovementDescription = QStringLiteral("Movimento");
      m.Debit = 10;
      return m;
    });
    for (const char* book : {"sd", "sf"})
      fill<DueDateRecord>(book, kDueDates, [](int i) {
        DueDateRecord due;
        due.PartyKey = QStringLiteral("00060");
        due.DueDate = dayOfYear(i, kDueDates);
        due.PartyDueKey = due.PartyKey + due.DueDate;
        due.DueAmount = 100;
        due.PaymentDate = QStringLiteral("20160301");
        // Due date i is tied to movement i + 1, so at full size the first 50,000 movements have
        // one due date in each book and the rest none. The remainder keeps the key among the
        // stored movements.
        due.MovementKey = QString::fromStdString(eightDigits(1 + i % kMovements));
        return due;
      });
    int32_t accounts = 0;
    zenfo::bench::mustDo(datafiles::open(dataFileName("cc"), accounts), "an open");
    BankAccountRecord bank;
    bank.BankAccountName = QStringLiteral("Banca Uno");
    zenfo::bench::mustWrite(Table<BankAccountRecord>("cc", accounts).put("00051", bank, isam::InsertOnly));
    zenfo::bench::mustDo(datafiles::close(accounts), "a close");
    CounterRecord counter;
    counter.CounterValue = kMovements;
    zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
    zenfo::bench::mustWrite(workingContext().table<CounterRecord>().put("mcc", counter, isam::InsertOrReplace));
    // DataPath is read at exit, so it must still name the benchmark's own folder when the program
    // ends.
    std::atexit([] { std::filesystem::remove_all(DataPath.toStdString()); });
    return true;
  }();
  (void)filled;
}

// Each round leaves one more movement dated 20161215 in "cx", so the file grows during the run and
// later scans from 20161201 meet these too.
void Bank_PostMovement(benchmark::State& state) {
  fillYear();
  for (auto _ : state)
    if (!postMovement({"00051", "20161215", "Versamento", Currency::fromWhole(5), Currency(), false}).done())
      state.SkipWithError("posting failed");
}
BENCHMARK(Bank_PostMovement)->Unit(benchmark::kMillisecond);

void Engine_DurablePut(benchmark::State& state) {
  fillYear();
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName("cx"), handle), "an open");
  BankMovementRecord m;
  m.AccountKey = QStringLiteral("00051");
  const isam::Record values = m.toRecord();
  // The key lies outside those written by fill. The first round inserts it and later rounds
  // replace it, so the file does not grow; the delete afterwards takes the record out again.
  for (auto _ : state) zenfo::bench::mustWrite(VmxPut(handle, "99999999", values, isam::InsertOrReplace).code());
  zenfo::bench::mustDo(VmxDelete(handle, "99999999").code(), "a delete");
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
}
BENCHMARK(Engine_DurablePut)->Unit(benchmark::kMillisecond);

void Bank_CancelPaymentMovement(benchmark::State& state) {
  fillYear();
  for (auto _ : state) {
    // Each cancellation needs a movement of its own, so one is posted with the clock stopped and
    // only cancelMovement is timed.
    state.PauseTiming();
    QStringList keys;
    if (!postMovements({{{"00051", "20161215", "Incasso", Currency::fromWhole(5), Currency(), true}}}, &keys).done())
      state.SkipWithError("the movement to cancel was not posted");
    state.ResumeTiming();
    if (!cancelMovement(keys.value(0)).done()) state.SkipWithError("cancellation failed");
  }
}
BENCHMARK(Bank_CancelPaymentMovement)->Unit(benchmark::kMillisecond);

// At full size, 8,219 filled movements fall in the range: index 91,781 is the first to land on 1
// December, 335 days after 1 January.
void Bank_CancellationListLastMonth(benchmark::State& state) {
  fillYear();
  for (auto _ : state) benchmark::DoNotOptimize(movementLinesFrom(QStringLiteral("20161201")));
}
BENCHMARK(Bank_CancellationListLastMonth)->Unit(benchmark::kMillisecond);

// The bare scan of the date index from the same date, and of both due-date books whole.
void Engine_ScanDateIndexLastMonth(benchmark::State& state) {
  fillYear();
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName("cx"), handle), "an open");
  isam::ScanRange range;
  range.index = 2;
  range.from = "20161201";
  for (auto _ : state) {
    int records = 0;
    // The visitor counts and returns true each time, so the scan is not stopped early; with no
    // upper bound set, it runs to the end of the index.
    if (isam::scan(handle, range, [&](const std::string&, const isam::Record&) { return ++records > 0; }).code() != 0)
      state.SkipWithError("scan failed");
    benchmark::DoNotOptimize(records);
  }
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
}
BENCHMARK(Engine_ScanDateIndexLastMonth)->Unit(benchmark::kMillisecond);

// Opening and closing each book is part of the figure, unlike in the scan of "cx" above. At full
// size each round reads 2 x 50,000 = 100,000 records.
void Engine_ScanBothDueDateBooks(benchmark::State& state) {
  fillYear();
  for (auto _ : state) {
    int records = 0;
    for (const char* book : {"sd", "sf"}) {
      int32_t handle = 0;
      zenfo::bench::mustDo(datafiles::open(dataFileName(book), handle), "an open");
      if (isam::scan(handle, isam::ScanRange{}, [&](const std::string&, const isam::Record&) { return ++records > 0; }).code() != 0)
        state.SkipWithError("scan failed");
      zenfo::bench::mustDo(datafiles::close(handle), "a close");
    }
    benchmark::DoNotOptimize(records);
  }
}
BENCHMARK(Engine_ScanBothDueDateBooks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
