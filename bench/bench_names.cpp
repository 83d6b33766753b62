// The names a name field and its lists show, over books of 1,000, 10,000 and 50,000 customers and
// suppliers with 2,000 and 20,000 accounts. A completing key in a name field (target: under 50 ms), the
// F5 list from a typed text (under 0.3 s), the labels window's list of customers (under 0.3 s),
// each beside a raw read of the names it shows, and the F5 list once another workstation changed
// the chart, when the order is worked out again from the whole chart (under 0.3 s). Run through
// scripts/bench.
#include "bench_support.h"
#include "common/file_set.h"
#include "common/lookups/lookup_lists.h"
#include "common/lookups/name_index.h"
#include "common/records/account_record.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/working_context.h"
#include "reports/label_texts.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QString>

#include <iterator>

namespace {

using namespace zenfo;

// The books measured, as (parties, accounts): from a small office's to the largest.
struct Book {
  int parties;
  int accounts;
};
const Book kBooks[] = {{bench::sized(1000, 20), bench::sized(2000, 20)},
                       {bench::sized(10000, 50), bench::sized(2000, 20)},
                       {bench::sized(10000, 50), bench::sized(20000, 40)},
                       {bench::sized(50000, 100), bench::sized(20000, 40)}};

// The chart "pc" of the book `index` of kBooks, in a scratch folder of its own, no company or year
// named, open in the working context: parties named as people are, accounts as a chart's. Laid
// out at its first use, opened again when another book was in use.
void openChart(int64_t index) {
  static int64_t open = -1;
  if (open == index) return;
  const Book book = kBooks[index];
  const QString folder = QString::fromStdString(bench::scratchFolder("names" + std::to_string(index))) + u'/';
  workingContext().forget<AccountRecord>();
  workingContext().setDataPath(folder);
  bench::mustSwitch(workingContext().switchTo(QString(), QString(), CompanyReadRecord));
  const bool laidOut = QFileInfo::exists(dataFileName("pc") + QStringLiteral(".ISD"));
  if (!laidOut) bench::mustDo(datafiles::create(*findDataFile("pc"), dataFileName("pc")), "a create");
  bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
  open = index;
  if (laidOut) return;
  Table<AccountRecord> accounts = workingContext().table<AccountRecord>();
  bench::mustDo(isam::beginTransaction(workingContext().handleOf<AccountRecord>()).code(), "a transaction's begin");
  const QStringList surnames = {"Rossi", "Bianchi", "Russo", "Ferrari", "Esposito", "Romano", "Colombo", "Ricci"};
  int key = 100;
  for (int i = 0; i < book.parties; ++i) {
    AccountRecord r;
    r.AccountName = QStringLiteral("%1 cliente %2").arg(surnames[i % surnames.size()]).arg(i, 6, 10, QLatin1Char('0'));
    r.AccountType = i % 4 == 3 ? QStringLiteral("f") : QStringLiteral("c");
    r.Address = QStringLiteral("Via del Corso %1").arg(i);
    r.City = QStringLiteral("Roma");
    bench::mustWrite(accounts.put(QStringLiteral("%1").arg(key++, 5, 10, QLatin1Char('0')), r, isam::InsertOnly));
  }
  for (int i = 0; i < book.accounts; ++i) {
    AccountRecord r;
    r.AccountName = QStringLiteral("Conto %1").arg(i, 6, 10, QLatin1Char('0'));
    r.AccountType = QStringLiteral("cc");
    bench::mustWrite(accounts.put(QStringLiteral("%1").arg(key++, 5, 10, QLatin1Char('0')), r, isam::InsertOnly));
  }
  bench::mustDo(isam::commitTransaction(workingContext().handleOf<AccountRecord>()).code(), "a commit");
}

// Every benchmark over each book, named by its index in kBooks (0: 1,000 parties and 2,000
// accounts; 1: 10,000 and 2,000; 2: 10,000 and 20,000; 3: 50,000 and 20,000).
void overEveryBook(benchmark::internal::Benchmark* b) {
  for (int64_t i = 0; i < int64_t(std::size(kBooks)); ++i) b->Arg(i);
}

// The names the F5 list shows read straight off the name index: a hundred from the typed text.
void Raw_HundredNames(benchmark::State& state) {
  openChart(state.range(0));
  const Table<AccountRecord> chart = workingContext().table<AccountRecord>();
  for (auto _ : state) {
    QStringList names;
    const int16_t ended = chart.scan(nameIndexOf<AccountRecord>(), QStringLiteral("Russo"), std::nullopt,
                                     Direction::Forward, [&](const Read<AccountRecord>& read) {
                                       names << read.record().AccountName;
                                       return names.size() < 100;
                                     }).code();
    bench::mustDo(ended, "a scan");
    benchmark::DoNotOptimize(names);
  }
}
BENCHMARK(Raw_HundredNames)->Apply(overEveryBook)->Unit(benchmark::kMillisecond);

void Names_LookupList(benchmark::State& state) {
  openChart(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(chartLookupNames(NameKind::Customer, QStringLiteral("russo")));
}
BENCHMARK(Names_LookupList)->Apply(overEveryBook)->Unit(benchmark::kMillisecond);

// A key typed in a customer's name field that completes to a name late in the order.
void Names_TypeAheadWithHit(benchmark::State& state) {
  openChart(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(completeChartName(QStringLiteral("russo cliente 0499"), NameKind::Customer));
}
BENCHMARK(Names_TypeAheadWithHit)->Apply(overEveryBook)->Unit(benchmark::kMillisecond);

// A key that completes nothing: every name is looked at.
void Names_TypeAheadWithoutHit(benchmark::State& state) {
  openChart(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(completeChartName(QStringLiteral("zzz"), NameKind::Customer));
}
BENCHMARK(Names_TypeAheadWithoutHit)->Apply(overEveryBook)->Unit(benchmark::kMillisecond);

// Every customer's name, address and city read straight off the name index: what the labels
// window's list shows.
void Raw_CustomerNames(benchmark::State& state) {
  openChart(state.range(0));
  const Table<AccountRecord> chart = workingContext().table<AccountRecord>();
  for (auto _ : state) {
    QStringList lines;
    const int16_t ended = chart.scan(nameIndexOf<AccountRecord>(), std::nullopt, std::nullopt, Direction::Forward,
                                     [&](const Read<AccountRecord>& read) {
                                       const AccountRecord& r = read.record();
                                       if (r.AccountType == QLatin1String("c")) lines << r.AccountName + r.Address + r.City;
                                       return true;
                                     }).code();
    bench::mustDo(ended, "a scan");
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(Raw_CustomerNames)->Apply(overEveryBook)->Unit(benchmark::kMillisecond);

void Names_LabelsList(benchmark::State& state) {
  openChart(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(nameListEntries(QStringLiteral("c")));
}
BENCHMARK(Names_LabelsList)->Apply(overEveryBook)->Unit(benchmark::kMillisecond);

// The F5 list once the chart changed since the last list (a put through another handle, as
// another workstation's): the order is worked out again from the whole chart.
void Names_LookupListAfterAChange(benchmark::State& state) {
  openChart(state.range(0));
  int32_t other = 0;
  bench::mustDo(datafiles::open(dataFileName("pc"), other), "an open");
  const Table<AccountRecord> elsewhere("pc", other);
  AccountRecord changed;
  changed.AccountName = QStringLiteral("Cliente cambiato");
  changed.AccountType = QStringLiteral("c");
  for (auto _ : state) {
    state.PauseTiming();
    bench::mustWrite(elsewhere.put(QStringLiteral("99999"), changed, isam::InsertOrReplace));
    state.ResumeTiming();
    benchmark::DoNotOptimize(chartLookupNames(NameKind::Customer, QStringLiteral("russo")));
  }
  bench::mustDo(datafiles::close(other), "a close");
}
BENCHMARK(Names_LookupListAfterAChange)->Apply(overEveryBook)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
