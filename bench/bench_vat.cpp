// The VAT registers over a year of 100,000 sales lines (1,000 customers), one of 100,000 purchase
// lines and one of 100,000 receipt lines: a month's sales, purchase and receipts register read, composed and paged as the print does
// it, and a year's receipts summary by rate, each beside the engine's plain walk of the same
// journal along the same index and its range scan of the whole year (target: each under 0.5 s);
// and the renumbering of every protocol of the purchase year, which rewrites all 100,000 lines
// in one transaction with a single flush at its commit. Run through scripts/bench.
#include "bench_support.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/file_table.h"
#include "common/records/table.h"
#include "vat/protocol_renumbering.h"
#include "vat/purchase_register.h"
#include "vat/receipts_register.h"
#include "vat/receipts_summary.h"
#include "vat/sales_register.h"

#include "bench_year.h"

#include <benchmark/benchmark.h>


namespace {

using namespace zenfo;

const int kLines = zenfo::bench::sized<int>(100000, 300);
const int kCustomers = zenfo::bench::sized<int>(1000, 10);
const char* const kCodes[] = {"22", "10", "4", "E10"};
const double kRates[] = {22, 10, 4, 0};

void book() {
  static const bool done = [] {
    bench::layOutYear(QStringLiteral("2016"));

    const DataFileInfo* civa = findDataFile("civa");
    zenfo::bench::mustDo(VmxCreate(dataFileName("civa").toStdString(), civa->keyLength, 0, 0, 0, std::string(civa->templateText)).code(), "a create");
    zenfo::bench::mustDo(workingContext().openQuietly<VatCodeRecord>(), "an open");
    for (int row = 0; row < VatCodeRowCount; ++row) {
      VatCodeRecord code;
      if (row < 4) {
        code.VatCode = kCodes[row];
        code.VatRate = kRates[row];
        code.VatDescription = QStringLiteral("Codice ") + kCodes[row];
      }
      zenfo::bench::mustWrite(workingContext().table<VatCodeRecord>().put(vatCodeRowKey(row), code, isam::InsertOnly));
    }

    bench::putParties(kCustomers, QStringLiteral("Cliente "), QStringLiteral("c"), bench::key5(1));

    // Documents of two VAT lines each, numbered through the year in date order.
    OpenSalesJournalFile();
    const Table<SalesJournalRecord> journal = workingContext().table<SalesJournalRecord>();
    zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<SalesJournalRecord>()).code(), "a transaction's begin");
    for (int i = 0; i < kLines; ++i) {
      const int document = i / 2 + 1;
      const int dayOfYear = document * 336 / (kLines / 2 + 1);
      SalesJournalRecord r;
      r.RegistrationDate = bench::dayDate(dayOfYear, QStringLiteral("2016"));
      r.Month = r.RegistrationDate.mid(3, 2);
      r.DocumentNumber = bench::key5(document % 99999);
      r.DocumentDate = r.RegistrationDate;
      r.PartyKey = bench::key5(100 + document % kCustomers);
      const int code = (i + document) % 4;
      r.VatCode = kCodes[code];
      r.VatRateText = QStringLiteral(" %1").arg(kRates[code]);
      r.TaxableAmount = i % 1000 + 0.5;
      r.VatAmount = r.TaxableAmount * kRates[code] / 100;
      r.DateNumberKey = DateToKey(r.RegistrationDate) + r.DocumentNumber;
      zenfo::bench::mustWrite(journal.put(QStringLiteral("%1").arg(i + 1, 8), r, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<SalesJournalRecord>()).code(), "a commit");
    CloseSalesJournalFile();

    OpenReceiptsJournalFile();
    const Table<ReceiptsJournalRecord> receipts = workingContext().table<ReceiptsJournalRecord>();
    zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<ReceiptsJournalRecord>()).code(), "a transaction's begin");
    for (int i = 0; i < kLines; ++i) {
      const int dayOfYear = i * 336 / kLines;
      ReceiptsJournalRecord r;
      r.RegistrationDateKey = QStringLiteral("2016%1%2").arg(dayOfYear / 28 + 1, 2, 10, QLatin1Char('0')).arg(dayOfYear % 28 + 1, 2, 10, QLatin1Char('0'));
      r.Month = r.RegistrationDateKey.mid(4, 2);
      r.Description = QStringLiteral("Corrispettivo");
      const int code = i % 4;
      r.VatCode = kCodes[code];
      r.VatRateText = QStringLiteral(" %1").arg(kRates[code]);
      r.TaxableAmount = i % 100 + 0.5;
      r.VatAmount = r.TaxableAmount * kRates[code] / 100;
      zenfo::bench::mustWrite(receipts.put(QStringLiteral("%1").arg(kLines + i + 1, 8), r, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<ReceiptsJournalRecord>()).code(), "a commit");
    CloseReceiptsJournalFile();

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
      r.PartyKey = bench::key5(100 + protocol % kCustomers);
      const int code = (i + protocol) % 4;
      r.VatCode = kCodes[code];
      r.VatRateText = QStringLiteral(" %1").arg(kRates[code]);
      r.TaxableAmount = i % 1000 + 0.5;
      r.VatAmount = r.TaxableAmount * kRates[code] / 100;
      r.DateProtocolKey = DateToKey(r.RegistrationDate) + r.ProtocolNumber;
      zenfo::bench::mustWrite(purchases.put(QStringLiteral("%1").arg(2 * kLines + i + 1, 8), r, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<PurchaseJournalRecord>()).code(), "a commit");
    ClosePurchaseJournalFile();
    return true;
  }();
  (void)done;
}

void Register_SalesMonth(benchmark::State& state) {
  book();
  SalesRegisterSettings settings;
  settings.month = 6;
  RegisterContext context{{"ROSSI SRL", "Via Roma 1", "10100 Torino TO", "01234567890"}, "2016", 65};
  for (auto _ : state) {
    SalesRegisterRun run = runSalesRegister(settings, context, {}, {});
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(Register_SalesMonth)->Unit(benchmark::kMillisecond);

// The whole journal walked step by step along index 13, as the register would read it without
// a range.
void Engine_WalkSalesJournal(benchmark::State& state) {
  book();
  for (auto _ : state) {
    OpenSalesJournalFile();
    double total = 0;
    if (workingContext().table<SalesJournalRecord>()
        .walk(Table<SalesJournalRecord>::on<&SalesJournalRecord::DateNumberKey>, Direction::Forward,
              [&](const Read<SalesJournalRecord>& read) { return total += read.record().TaxableAmount, true; }) != isam::NotFound)
      state.SkipWithError("read failed");
    CloseSalesJournalFile();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Engine_WalkSalesJournal)->Unit(benchmark::kMillisecond);

// The whole journal through the engine's range scan along the same index.
void Engine_ScanSalesJournal(benchmark::State& state) {
  book();
  for (auto _ : state) {
    OpenSalesJournalFile();
    double total = 0;
    if (workingContext().table<SalesJournalRecord>()
        .scan(Table<SalesJournalRecord>::on<&SalesJournalRecord::DateNumberKey>, std::nullopt, std::nullopt,
              Direction::Forward, [&](const Read<SalesJournalRecord>& read) { return total += read.record().TaxableAmount, true; }) != 0)
      state.SkipWithError("read failed");
    CloseSalesJournalFile();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Engine_ScanSalesJournal)->Unit(benchmark::kMillisecond);

void Register_PurchaseMonth(benchmark::State& state) {
  book();
  PurchaseRegisterSettings settings;
  settings.month = 6;
  RegisterContext context{{"ROSSI SRL", "Via Roma 1", "10100 Torino TO", "01234567890"}, "2016", 65};
  for (auto _ : state) {
    PurchaseRegisterRun run = runPurchaseRegister(settings, context, {}, {});
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(Register_PurchaseMonth)->Unit(benchmark::kMillisecond);

void Engine_WalkPurchaseJournal(benchmark::State& state) {
  book();
  for (auto _ : state) {
    OpenPurchaseJournalFile();
    double total = 0;
    if (workingContext().table<PurchaseJournalRecord>()
        .walk(Table<PurchaseJournalRecord>::on<&PurchaseJournalRecord::DateProtocolKey>, Direction::Forward,
              [&](const Read<PurchaseJournalRecord>& read) { return total += read.record().TaxableAmount, true; }) != isam::NotFound)
      state.SkipWithError("read failed");
    ClosePurchaseJournalFile();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Engine_WalkPurchaseJournal)->Unit(benchmark::kMillisecond);

void Register_ReceiptsMonth(benchmark::State& state) {
  book();
  ReceiptsRegisterSettings settings;
  settings.month = 6;
  RegisterContext context{{"ROSSI SRL", "Via Roma 1", "10100 Torino TO", "01234567890"}, "2016", 65};
  for (auto _ : state) {
    ReceiptsRegisterRun run = runReceiptsRegister(settings, context, {});
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(Register_ReceiptsMonth)->Unit(benchmark::kMillisecond);

void Summary_ReceiptsYear(benchmark::State& state) {
  book();
  for (auto _ : state) {
    std::optional<ReceiptsSummary> summary = summariseReceiptsJournal(QStringLiteral("20160101"), QStringLiteral("20161231"));
    benchmark::DoNotOptimize(summary);
  }
}
BENCHMARK(Summary_ReceiptsYear)->Unit(benchmark::kMillisecond);

void Engine_WalkReceiptsJournal(benchmark::State& state) {
  book();
  for (auto _ : state) {
    OpenReceiptsJournalFile();
    double total = 0;
    if (workingContext().table<ReceiptsJournalRecord>()
        .walk(Table<ReceiptsJournalRecord>::primary, Direction::Forward,
              [&](const Read<ReceiptsJournalRecord>& read) { return total += read.record().TaxableAmount, true; }) != isam::NotFound)
      state.SkipWithError("read failed");
    CloseReceiptsJournalFile();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Engine_WalkReceiptsJournal)->Unit(benchmark::kMillisecond);

// Freeing the first protocol moves every line of the year up by one, under the counter "iv". It
// changes the journal, so it runs last and only a few times: each run frees the protocol the one
// before moved the first line to, and the protocols stay far below 99999.
void Renumber_PurchaseYear(benchmark::State& state) {
  book();
  if (!workingContext().isOpen<CounterRecord>()) zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
  int first = 1;
  for (auto _ : state) {
    if (!FreeProtocolNumber(QString::number(first++)).done()) state.SkipWithError("renumbering refused or failed");
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(Renumber_PurchaseYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
