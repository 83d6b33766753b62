// The registration lines of a purchase journal of 100,000 records (1,000 suppliers), as the
// review and the listing build them, beside the engine's plain walk of the same journal along the
// same index. Run through scripts/bench (target: the lines under 0.5 s).
#include "bench_support.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/account_record.h"
#include "common/records/file_table.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "journals/registration_review.h"

#include "bench_year.h"

#include <benchmark/benchmark.h>


namespace {

using namespace zenfo;

const int kLines = zenfo::bench::sized<int>(100000, 300);
const int kSuppliers = zenfo::bench::sized<int>(1000, 10);

void book() {
  static const bool done = [] {
    bench::layOutYear(QStringLiteral("2016"));

    bench::putParties(kSuppliers, QStringLiteral("Fornitore & C. "), QStringLiteral("f"), bench::key5(2));

    // Registrations of two VAT lines each, protocols in date order.
    OpenPurchaseJournalFile();
    const Table<PurchaseJournalRecord> purchases = workingContext().table<PurchaseJournalRecord>();
    zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<PurchaseJournalRecord>()).code(), "a transaction's begin");
    for (int i = 0; i < kLines; ++i) {
      const int protocol = i / 2 + 1;
      const int dayOfYear = protocol * 336 / (kLines / 2 + 1);
      PurchaseJournalRecord r;
      r.RegistrationDate = bench::dayDate(dayOfYear, QStringLiteral("2016"));
      r.Month = r.RegistrationDate.mid(3, 2);
      r.ProtocolNumber = bench::key5(protocol % 99999);
      r.DocumentNumber = QStringLiteral("F/%1").arg(protocol);
      r.DocumentDate = r.RegistrationDate;
      r.PartyKey = bench::key5(100 + protocol % kSuppliers);
      r.VatCode = QStringLiteral("22");
      r.VatRateText = QStringLiteral(" 22");
      r.TaxableAmount = i % 1000 + 0.5;
      r.VatAmount = r.TaxableAmount * 22 / 100;
      r.DateProtocolKey = DateToKey(r.RegistrationDate) + r.ProtocolNumber;
      r.RegistrationNumber = QStringLiteral("%1").arg(protocol, 8, 10, QLatin1Char('0'));
      zenfo::bench::mustWrite(purchases.put(QStringLiteral("%1").arg(i + 1, 8), r, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<PurchaseJournalRecord>()).code(), "a commit");
    ClosePurchaseJournalFile();
    return true;
  }();
  (void)done;
}

void Review_PurchaseLines(benchmark::State& state) {
  book();
  for (auto _ : state) {
    std::vector<RegistrationLine> lines = ListRegistrations(ReviewJournal::Purchases, QString(), ListingTaxableWidth);
    if (lines.size() != size_t(kLines)) state.SkipWithError("not every record listed");
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(Review_PurchaseLines)->Unit(benchmark::kMillisecond);

// The same journal walked step by step along its date-and-protocol index, reading each record.
void Review_PlainWalk(benchmark::State& state) {
  book();
  for (auto _ : state) {
    OpenPurchaseJournalFile();
    const Table<PurchaseJournalRecord> purchases = workingContext().table<PurchaseJournalRecord>();
    int read = 0;
    if (purchases.walk(Table<PurchaseJournalRecord>::on<&PurchaseJournalRecord::DateProtocolKey>, Direction::Forward,
                   [&](const Read<PurchaseJournalRecord>& r) {
                     benchmark::DoNotOptimize(r);
                     ++read;
                     return true;
                   }) != isam::NotFound)
      state.SkipWithError("read failed");
    ClosePurchaseJournalFile();
    if (read != kLines) state.SkipWithError("walk incomplete");
  }
}
BENCHMARK(Review_PlainWalk)->Unit(benchmark::kMillisecond);

// The engine's scan of the same journal in key order, decoding each record: what any listing of
// the whole journal costs before a line is built.
void Review_BareScan(benchmark::State& state) {
  book();
  for (auto _ : state) {
    OpenPurchaseJournalFile();
    int read = 0;
    if (workingContext().table<PurchaseJournalRecord>()
        .scan(Table<PurchaseJournalRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
              [&](const Read<PurchaseJournalRecord>& r) {
                benchmark::DoNotOptimize(r);
                ++read;
                return true;
              }) != 0)
      state.SkipWithError("read failed");
    ClosePurchaseJournalFile();
    if (read != kLines) state.SkipWithError("scan incomplete");
  }
}
BENCHMARK(Review_BareScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
