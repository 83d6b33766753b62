// The ledger reports over a year of 100,000 journal lines (purchases, sales and receipts) and a
// chart of 50 groups and 500 accounts: the printed summary per group and the card of one account
// holding a tenth of the lines, each gathered and composed into its lines as the window receives
// them; beside them a bare engine scan of the same three journals. Run through scripts/bench
// (target: each report under 0.5 s).
#include "bench_support.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/file_table.h"
#include "common/records/table.h"
#include "reports/account_card.h"
#include "reports/ledger_summary.h"

#include "bench_year.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <cstdio>

namespace {

using namespace zenfo;

const int kLines = zenfo::bench::sized<int>(100000, 300);
constexpr int kGroups = 50;
constexpr int kAccountsPerGroup = 10;
const QString kCardAccount = QStringLiteral("00100");

using bench::key5;

// Every tenth line on the card's account, the others spread over the rest of the chart.
QString accountOf(int line) {
  if (line % 10 == 0) return kCardAccount;
  return key5(100 + (line * 7919) % (kGroups * kAccountsPerGroup));
}

QString dateOf(int line) { return QStringLiteral("%1/%2/2016").arg(line % 28 + 1, 2, 10, QLatin1Char('0')).arg(line % 12 + 1, 2, 10, QLatin1Char('0')); }

// The year's files, laid out once for the whole run, with "pc" open as the company choice leaves it.
void book() {
  static const bool done = [] {
    bench::layOutYear(QStringLiteral("2016"));
    zenfo::bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
    const Table<AccountRecord> chart = workingContext().table<AccountRecord>();
    zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<AccountRecord>()).code(), "a transaction's begin");
    for (int g = 0; g < kGroups; ++g) {
      AccountRecord group;
      group.AccountName = QStringLiteral("Gruppo %1").arg(g);
      group.AccountType = QStringLiteral("m");
      group.AccountSide = g % 2 ? QStringLiteral("c") : QStringLiteral("r");
      group.MastroNumber = key5(g + 1);
      zenfo::bench::mustWrite(chart.put(key5(g + 1), group, isam::InsertOnly));
    }
    for (int a = 0; a < kGroups * kAccountsPerGroup; ++a) {
      AccountRecord account;
      account.AccountName = QStringLiteral("Conto %1").arg(a);
      account.AccountType = QStringLiteral("cc");
      account.MastroNumber = key5(a / kAccountsPerGroup + 1);
      zenfo::bench::mustWrite(chart.put(key5(100 + a), account, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<AccountRecord>()).code(), "a commit");

    OpenPurchaseJournalFile();
    bench::fillRecords<PurchaseJournalRecord>(1, 40000, [](int i, PurchaseJournalRecord& r) {
      r.RegistrationDate = dateOf(i);
      r.ProtocolNumber = key5(i % 99999);
      r.DateProtocolKey = DateToKey(r.RegistrationDate) + r.ProtocolNumber;
      r.AccountKey = accountOf(i);
      r.Causale = QStringLiteral("Acquisto");
      r.TaxableAmount = i % 1000 + 0.25;
    });
    ClosePurchaseJournalFile();
    OpenSalesJournalFile();
    bench::fillRecords<SalesJournalRecord>(40001, 40000, [](int i, SalesJournalRecord& r) {
      r.RegistrationDate = dateOf(i);
      r.DocumentNumber = key5(i % 99999);
      r.DateNumberKey = DateToKey(r.RegistrationDate) + r.DocumentNumber;
      r.AccountKey = accountOf(i);
      r.Description = QStringLiteral("Vendita");
      r.TaxableAmount = i % 1000 + 0.5;
    });
    CloseSalesJournalFile();
    OpenReceiptsJournalFile();
    bench::fillRecords<ReceiptsJournalRecord>(80001, 20000, [](int i, ReceiptsJournalRecord& r) {
      r.RegistrationDateKey = DateToKey(dateOf(i));
      r.AccountKey = accountOf(i);
      r.Description = QStringLiteral("Corrispettivo");
      r.TaxableAmount = i % 100;
    });
    CloseReceiptsJournalFile();
    return true;
  }();
  (void)done;
}

void Reports_Summary(benchmark::State& state) {
  book();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        composeGeneralSummary({QStringLiteral("01/01/2016"), QStringLiteral("31/12/2016"), QStringLiteral("31/12/2016")}));
}
BENCHMARK(Reports_Summary)->Unit(benchmark::kMillisecond);

void Reports_Card(benchmark::State& state) {
  book();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        composeAccountCard({{kCardAccount, QStringLiteral("01/01/2016"), QStringLiteral("31/12/2016")}, QStringLiteral("Conto 0")}));
}
BENCHMARK(Reports_Card)->Unit(benchmark::kMillisecond);

// The floor: the three journals scanned and decoded, nothing else.
void Reports_BareScan(benchmark::State& state) {
  book();
  for (auto _ : state) benchmark::DoNotOptimize(bench::scanVatJournals());
}
BENCHMARK(Reports_BareScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
