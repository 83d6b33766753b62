// The certification windows against their targets: opening over a chart of 10,000 accounts (half
// of them suppliers and agents) beside a bare scan of the name index (< 0.3 s); 10,000 rows
// appended to the payee list (< 1 s) and a row chosen among them (< 5 ms); a certification of
// 5,000 rows saved and read back (each < 0.5 s); 100,000 "Kra" records of 2,000 payees collected
// beside a bare scan of the same file (< 0.5 s, within 1.5x of the scan). With ZENFO_BENCH_SMOKE
// set every size is the smallest, for a quick run. Run through scripts/bench.
#include "bench_support.h"
#include "bench_year.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/lookups/name_index.h"
#include "common/records/table.h"
#include "cu/cu_collect_run.h"
#include "cu/cu_work_files.h"
#include "cu/ui/CU2015.h"
#include "withholding/withholding_files.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>

namespace {

using namespace zenfo;

int sized(int full) { return bench::sized(full, std::max(10, full / 100)); }

// The year's files, laid out once for the whole run: a chart of customers, suppliers and agents,
// and the registrations of "Kra" spread over some of the suppliers and agents.
void book() {
  static const bool done = [] {
    bench::layOutYear(QStringLiteral("2014"));
    zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
    const int accounts = sized(10000);
    bench::putAccounts(accounts, [](int a, AccountRecord& account) {
      account.AccountName = QStringLiteral("Conto %1").arg(a, 5, 10, QLatin1Char('0'));
      account.AccountType = a % 2 ? (a % 4 == 1 ? QStringLiteral("f") : QStringLiteral("ag")) : QStringLiteral("c");
      account.FiscalCode = QStringLiteral("RSSMRA80A01H501U");
    });
    const int payees = std::min(accounts / 2, sized(2000));
    OpenWithholdingCuFile();
    bench::fillWithholdings<WithholdingCuRecord>(sized(100000), [&](int i, WithholdingCuRecord& r) {
      r.SupplierKey = bench::key5(100 + 2 * ((i * 7919) % payees) + 1);
      r.PaymentDate = QStringLiteral("20150115");
      r.CausaleCode = i % 3 ? QStringLiteral("A") : QStringLiteral("L1");
      r.GrossPaid = i % 1000 + 100.01;
      r.Taxable = r.GrossPaid;
      r.Withholding = r.Taxable / 5;
    });
    CloseWithholdingCuFile();
    return true;
  }();
  (void)done;
}

std::vector<CuPayeeRow> someRows(int count) {
  std::vector<CuPayeeRow> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CuPayeeRow& row = rows[size_t(i)];
    row.cell(0) = QStringLiteral("RSSMRA80A01H501U");
    row.cell(1) = QStringLiteral("COGNOME %1").arg(i);
    row.cell(2) = QStringLiteral("NOME");
    row.cell(20) = QStringLiteral("A ");
    row.cell(23) = row.cell(27) = QStringLiteral("1000,00");
    row.cell(28) = QStringLiteral("200,00");
  }
  return rows;
}

void Cu_OpenWindow(benchmark::State& state) {
  book();
  for (auto _ : state) {
    auto* window = new CU2015;
    window->runLoad();
    benchmark::DoNotOptimize(window);
    delete window;
  }
}
BENCHMARK(Cu_OpenWindow)->Unit(benchmark::kMillisecond);

// The floor of the opening: the chart's name index scanned and decoded.
void Cu_BareNameScan(benchmark::State& state) {
  book();
  for (auto _ : state) {
    int read = 0;
    if (chartNames().scan(nameIndexOf<AccountRecord>(), std::nullopt, std::nullopt, Direction::Forward,
                      [&](const Read<AccountRecord>&) { return ++read > 0; }) != 0)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(Cu_BareNameScan)->Unit(benchmark::kMillisecond);

void Cu_AppendRows(benchmark::State& state) {
  book();
  CU2015 window;
  window.runLoad();
  const std::vector<CuPayeeRow> rows = someRows(sized(10000));
  for (auto _ : state) {
    window.replacePayeeRows({});
    window.appendPayeeRows(rows);
  }
}
BENCHMARK(Cu_AppendRows)->Unit(benchmark::kMillisecond);

void Cu_ChooseRow(benchmark::State& state) {
  book();
  CU2015 window;
  window.runLoad();
  const int count = sized(10000);
  window.appendPayeeRows(someRows(count));
  auto* list = window.control<QTreeWidget>("XPLV1");
  int row = 0;
  for (auto _ : state) {
    list->setCurrentItem(list->topLevelItem(row));
    row = (row + 4999) % count;
  }
}
BENCHMARK(Cu_ChooseRow)->Unit(benchmark::kMicrosecond);

void Cu_SaveWork(benchmark::State& state) {
  book();
  CuCoverValues cover;
  cover.fiscalCode = QStringLiteral("RSSMRA80A01H501U");
  const std::vector<CuPayeeRow> rows = someRows(sized(5000));
  for (auto _ : state) benchmark::DoNotOptimize(writeCuWork(cuEdition(CuEditionId::Cu2015), DataPath, cover, rows));
}
BENCHMARK(Cu_SaveWork)->Unit(benchmark::kMillisecond);

void Cu_OpenWork(benchmark::State& state) {
  book();
  CuCoverValues cover;
  cover.fiscalCode = QStringLiteral("RSSMRA80A01H501U");
  if (!writeCuWork(cuEdition(CuEditionId::Cu2015), DataPath, cover, someRows(sized(5000))).done())
    state.SkipWithError("the work file was not written");
  for (auto _ : state)
    benchmark::DoNotOptimize(readCuWork(cuEdition(CuEditionId::Cu2015), DataPath, cover.fiscalCode, {}, nullptr));
}
BENCHMARK(Cu_OpenWork)->Unit(benchmark::kMillisecond);

void Cu_CollectKra(benchmark::State& state) {
  book();
  zenfo::bench::mustSwitch(workingContext().switchTo(CompanyCode, QStringLiteral("2014"), CompanyReadRecord));
  for (auto _ : state) benchmark::DoNotOptimize(collectYearPayees(cuEdition(CuEditionId::Cu2016), QString()));
}
BENCHMARK(Cu_CollectKra)->Unit(benchmark::kMillisecond);

// The floor of the collection: "Kra" scanned and decoded in key order, nothing else.
void Cu_BareKraScan(benchmark::State& state) {
  book();
  for (auto _ : state) {
    OpenWithholdingCuFile();
    int read = 0;
    if (withholdingCuTable().scan(Table<WithholdingCuRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                              [&](const Read<WithholdingCuRecord>&) { return ++read > 0; }) != 0)
      state.SkipWithError("read failed");
    CloseWithholdingCuFile();
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(Cu_BareKraScan)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
