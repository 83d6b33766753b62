// The withholding views, summary and certificates over a year of 20,000 registrations of 1,000 suppliers: the
// view of "Kra" for one month and for the whole year, the summary of "ra" composed without
// rendering, and beside them a bare engine scan of the same file's date index. Run through
// scripts/bench (target: each under 0.5 s).
#include "bench_support.h"
#include "bench_year.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/file_table.h"
#include "common/records/table.h"
#include "withholding/withholding_certificate.h"
#include "withholding/withholding_lists.h"
#include "withholding/withholding_summary.h"

#include <benchmark/benchmark.h>


namespace {

using namespace zenfo;

const int kRegistrations = zenfo::bench::sized<int>(20000, 200);
const int kSuppliers = zenfo::bench::sized<int>(1000, 10);

QString paymentDate(int i) {
  return QStringLiteral("2014%1%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
}

// Registration `i`'s payee and date: the suppliers in turn, spread over the year.
template <typename R>
void paidOn(int i, R& record) {
  record.SupplierKey = bench::key5(100 + (i * 7919) % kSuppliers);
  record.PaymentDate = paymentDate(i);
}

// The year's files, laid out once for the whole run, with "pr" and "pc" open as the company
// choice leaves them.
void book() {
  static const bool done = [] {
    bench::layOutYear(QStringLiteral("2014"));
    zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
    bench::putAccounts(kSuppliers, [](int s, AccountRecord& supplier) {
      supplier.AccountName = QStringLiteral("Fornitore %1").arg(s, 4, 10, QLatin1Char('0'));
      supplier.AccountType = QStringLiteral("f");
    });

    OpenWithholdingCuFile();
    bench::fillWithholdings<WithholdingCuRecord>(kRegistrations, [](int i, WithholdingCuRecord& r) {
      paidOn(i, r);
      r.CausaleCode = i % 3 ? QStringLiteral("A") : QStringLiteral("L1");
      r.GrossPaid = i % 1000 + 100;
      r.Taxable = r.GrossPaid;
      r.Withholding = r.Taxable / 5;
    });
    CloseWithholdingCuFile();
    OpenWithholdingFile();
    bench::fillWithholdings<WithholdingRecord>(kRegistrations, [](int i, WithholdingRecord& r) {
      paidOn(i, r);
      r.SubjectAmount = i % 1000 + 100;
      r.Rate = 20;
      r.Withholding = r.SubjectAmount / 5;
      r.AmountPaid = r.SubjectAmount - r.Withholding;
    });
    CloseWithholdingFile();
    return true;
  }();
  (void)done;
}

void Withholding_ViewOneMonth(benchmark::State& state) {
  book();
  for (auto _ : state) benchmark::DoNotOptimize(ListWithholdings("20140301", "20140331", QStringLiteral(" ")));
}
BENCHMARK(Withholding_ViewOneMonth)->Unit(benchmark::kMillisecond);

void Withholding_ViewWholeYear(benchmark::State& state) {
  book();
  for (auto _ : state) benchmark::DoNotOptimize(ListWithholdings("20140101", "20141231", QStringLiteral(" ")));
}
BENCHMARK(Withholding_ViewWholeYear)->Unit(benchmark::kMillisecond);

void Withholding_Summary(benchmark::State& state) {
  book();
  for (auto _ : state) {
    const std::optional<std::vector<SummaryPayee>> payees = summaryPayees(SumSupplierWithholdings(WorkYear));
    if (!payees) state.SkipWithError("the withholdings could not be read");
    else benchmark::DoNotOptimize(composeWithholdingSummary(*payees, QStringLiteral("31/12/2014"), QStringLiteral("ROSSI SRL")));
  }
}
BENCHMARK(Withholding_Summary)->Unit(benchmark::kMillisecond);

// Every payee's certificate composed, as "Tutti i fornitori" does before it prints them.
void Withholding_AllCertificates(benchmark::State& state) {
  book();
  const std::vector<SummaryPayee> payees = withholdingPayees().value_or(std::vector<SummaryPayee>{});
  for (auto _ : state) benchmark::DoNotOptimize(composeAllCertificates(payees, {}));
}
BENCHMARK(Withholding_AllCertificates)->Unit(benchmark::kMillisecond);

// The floor: the date index of "Kra" scanned and decoded, nothing else.
void Withholding_BareScan(benchmark::State& state) {
  book();
  for (auto _ : state) {
    OpenWithholdingCuFile();
    int records = 0;
    if (Table<WithholdingCuRecord>("Kra", workingContext().handleOf<WithholdingCuRecord>())
        .scan(Table<WithholdingCuRecord>::on<&WithholdingCuRecord::PaymentDate>, std::nullopt, std::nullopt,
              Direction::Forward, [&](const Read<WithholdingCuRecord>&) { return ++records > 0; }) != 0)
      state.SkipWithError("read failed");
    CloseWithholdingCuFile();
    benchmark::DoNotOptimize(records);
  }
}
BENCHMARK(Withholding_BareScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
