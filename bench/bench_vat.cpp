// The sales VAT register over a year of 100,000 sales lines and 1,000 customers: one month's
// register read, composed and paged as the print does it, beside the engine's plain walk of the
// same journal along the same index and its range scan of the whole year. Run through
// scripts/bench (target: the month's register under 0.5 s).
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/file_table.h"
#include "common/records/table.h"
#include "vat/sales_register.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

using namespace zenfo;

constexpr int kLines = 100000;
constexpr int kCustomers = 1000;
const char* const kCodes[] = {"22", "10", "4", "E10"};
const double kRates[] = {22, 10, 4, 0};

QString key5(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

void book() {
  static QTemporaryDir dir;
  static const bool done = [] {
    DataPath = dir.path() + QLatin1Char('/');
    WorkYear = QStringLiteral("2016");
    CompanyCode = QStringLiteral("AB");
    createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet());

    const DataFileInfo* civa = findDataFile("civa");
    VmxCreate(dataFileName("civa").toStdString(), civa->keyLength, 0, 0, 0, std::string(civa->templateText));
    VmxOpen(dataFileName("civa").toStdString(), 0, 3, VatCodeFile, dataFilePassword());
    for (int row = 0; row < VatCodeRowCount; ++row) {
      VatCodeRecord code;
      if (row < 4) {
        code.VatCode = kCodes[row];
        code.VatRate = kRates[row];
        code.VatDescription = QStringLiteral("Codice ") + kCodes[row];
      }
      Table<VatCodeRecord>("civa", VatCodeFile).put(vatCodeRowKey(row), code, isam::InsertOnly);
    }

    VmxOpen(dataFileName("pc").toStdString(), 0, 3, AccountFile, dataFilePassword());
    const Table<AccountRecord> chart("pc", AccountFile);
    isam::beginTransaction(AccountFile);
    for (int c = 0; c < kCustomers; ++c) {
      AccountRecord customer;
      customer.AccountName = QStringLiteral("Cliente %1").arg(c);
      customer.AccountType = QStringLiteral("c");
      customer.MastroNumber = key5(1);
      chart.put(key5(100 + c), customer, isam::InsertOnly);
    }
    isam::commitTransaction(AccountFile);

    // Documents of two VAT lines each, numbered through the year in date order.
    OpenSalesJournalFile();
    const Table<SalesJournalRecord> journal("iv", SalesJournalFile);
    isam::beginTransaction(SalesJournalFile);
    for (int i = 0; i < kLines; ++i) {
      const int document = i / 2 + 1;
      const int dayOfYear = document * 336 / (kLines / 2 + 1);
      SalesJournalRecord r;
      r.RegistrationDate = QStringLiteral("%1/%2/2016").arg(dayOfYear % 28 + 1, 2, 10, QLatin1Char('0')).arg(dayOfYear / 28 + 1, 2, 10, QLatin1Char('0'));
      r.Month = r.RegistrationDate.mid(3, 2);
      r.DocumentNumber = key5(document % 99999);
      r.DocumentDate = r.RegistrationDate;
      r.PartyKey = key5(100 + document % kCustomers);
      const int code = (i + document) % 4;
      r.VatCode = kCodes[code];
      r.VatRateText = QStringLiteral(" %1").arg(kRates[code]);
      r.TaxableAmount = i % 1000 + 0.5;
      r.VatAmount = r.TaxableAmount * kRates[code] / 100;
      r.DateNumberKey = DateToKey(r.RegistrationDate) + r.DocumentNumber;
      journal.put(QStringLiteral("%1").arg(i + 1, 8), r, isam::InsertOnly);
    }
    isam::commitTransaction(SalesJournalFile);
    CloseSalesJournalFile();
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
    Table<SalesJournalRecord>("iv", SalesJournalFile)
        .walk(Table<SalesJournalRecord>::on<&SalesJournalRecord::DateNumberKey>, Direction::Forward,
              [&](const Read<SalesJournalRecord>& read) { return total += read.record.TaxableAmount, true; });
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
    Table<SalesJournalRecord>("iv", SalesJournalFile)
        .scan(Table<SalesJournalRecord>::on<&SalesJournalRecord::DateNumberKey>, std::nullopt, std::nullopt,
              Direction::Forward, [&](const Read<SalesJournalRecord>& read) { return total += read.record.TaxableAmount, true; });
    CloseSalesJournalFile();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(Engine_ScanSalesJournal)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
