// The office extras against their targets: searching 20,000 stored diary days for a text that
// no day holds (target: under 0.3 s); the address book's rows and the e-mail recipients from a
// chart of 10,000 parties (target: each under 0.2 s). Beside them, over the same chart, what a
// name field does with it: the lookup list from a typed text, a type-ahead that finds nothing
// and the look for the same name in other letters (target: each under 0.2 s, as a key or F5
// waits on it). Run through scripts/bench.
#include "bench_support.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/lookups/lookup_lists.h"
#include "common/lookups/name_index.h"
#include "common/records/account_record.h"
#include "common/records/data_files.h"
#include "common/records/office_records.h"
#include "common/records/table.h"
#include "office/diary.h"
#include "office/party_contacts.h"
#include "reports/label_texts.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace zenfo;

const int kDays = bench::sized(20000, 100);

// The scratch folder as the data directory, no company or year named.
void useScratchFolder() {
  static const bool used = [] {
    workingContext().setDataPath(QString::fromStdString(bench::scratchFolder("office")) + u'/');
    zenfo::bench::mustSwitch(workingContext().switchTo(QString(), QString(), CompanyReadRecord));
    return true;
  }();
  (void)used;
}

// The diary "gg" of the scratch folder with kDays days, open in the working context.
void fillDiary() {
  static const bool filled = [] {
    useScratchFolder();
    zenfo::bench::mustDo(datafiles::create(*findDataFile("gg"), dataFileName("gg")), "a create");
    zenfo::bench::mustWrite(workingContext().openQuietly<AgendaRecord>());
    const Table<AgendaRecord> diary = workingContext().table<AgendaRecord>();
    zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<AgendaRecord>()).code(), "a transaction's begin");
    for (int i = 0; i < kDays; ++i) {
      const QString text = QStringLiteral("Giorno %1: incontro con il cliente, telefonate e fatture da registrare").arg(i);
      zenfo::bench::mustWrite(diary.put(diaryKey(34700 + i, QStringLiteral("amministratore")),
                AgendaRecord{{}, text, QStringLiteral("<p>") + text + QStringLiteral("</p>")}, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<AgendaRecord>()).code(), "a commit");
    return true;
  }();
  (void)filled;
}

void Diary_SearchWithoutHit(benchmark::State& state) {
  fillDiary();
  for (auto _ : state) {
    auto hit = searchDiary(34699, QStringLiteral("amministratore"), QStringLiteral("assente"), Direction::Forward);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(Diary_SearchWithoutHit)->Unit(benchmark::kMillisecond);

const int kParties = bench::sized(10000, 100);

// A chart of customers and suppliers, half with a telephone or an e-mail, as the chart in use:
// the file "pc" of the scratch folder, no company or year named.
void openChart() {
  static const bool opened = [] {
    useScratchFolder();
    zenfo::bench::mustDo(datafiles::create(*findDataFile("pc"), dataFileName("pc")), "a create");
    zenfo::bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
    Table<AccountRecord> accounts = workingContext().table<AccountRecord>();
    zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<AccountRecord>()).code(), "a transaction's begin");
    for (int i = 0; i < kParties; ++i) {
      AccountRecord r;
      r.AccountName = QStringLiteral("Cliente numero %1").arg(i, 6, 10, QLatin1Char('0'));
      r.AccountType = i % 4 == 3 ? QStringLiteral("f") : QStringLiteral("c");
      if (i % 2 == 0) r.Phone = QStringLiteral("06 %1").arg(i);
      if (i % 3 == 0) r.Email = QStringLiteral("cliente%1@esempio.it").arg(i);
      r.City = QStringLiteral("Roma");
      r.Address = QStringLiteral("Via del Corso %1").arg(i);
      zenfo::bench::mustWrite(accounts.put(QStringLiteral("%1").arg(i + 100, 5, 10, QLatin1Char('0')), r, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<AccountRecord>()).code(), "a commit");
    return true;
  }();
  (void)opened;
}

void Parties_AddressBook(benchmark::State& state) {
  openChart();
  for (auto _ : state) benchmark::DoNotOptimize(addressBookRows(QStringLiteral("c")));
}
BENCHMARK(Parties_AddressBook)->Unit(benchmark::kMillisecond);

void Parties_MailRecipients(benchmark::State& state) {
  openChart();
  for (auto _ : state) benchmark::DoNotOptimize(mailRecipients(QStringLiteral("c")));
}
BENCHMARK(Parties_MailRecipients)->Unit(benchmark::kMillisecond);

void Parties_LookupList(benchmark::State& state) {
  openChart();
  for (auto _ : state) benchmark::DoNotOptimize(chartLookupNames(NameKind::Customer, QStringLiteral("cliente numero 005")));
}
BENCHMARK(Parties_LookupList)->Unit(benchmark::kMillisecond);

void Parties_TypeAheadWithoutHit(benchmark::State& state) {
  openChart();
  for (auto _ : state) benchmark::DoNotOptimize(completeChartName(QStringLiteral("zzz"), NameKind::Customer));
}
BENCHMARK(Parties_TypeAheadWithoutHit)->Unit(benchmark::kMillisecond);

// A key typed in a customer's name field that completes to a name near the end of the order.
void Parties_TypeAheadWithHit(benchmark::State& state) {
  openChart();
  for (auto _ : state) benchmark::DoNotOptimize(completeChartName(QStringLiteral("cliente numero 0099"), NameKind::Customer));
}
BENCHMARK(Parties_TypeAheadWithHit)->Unit(benchmark::kMillisecond);

// The labels window's list of customers, with their addresses.
void Parties_LabelsList(benchmark::State& state) {
  openChart();
  for (auto _ : state) benchmark::DoNotOptimize(nameListEntries(QStringLiteral("c")));
}
BENCHMARK(Parties_LabelsList)->Unit(benchmark::kMillisecond);

// The same list once another workstation has changed the chart since the last one: the order is
// worked out again from the whole chart.
void Parties_LookupListAfterAChange(benchmark::State& state) {
  openChart();
  Table<AccountRecord> accounts = workingContext().table<AccountRecord>();
  AccountRecord changed;
  changed.AccountName = QStringLiteral("Cliente cambiato");
  changed.AccountType = QStringLiteral("c");
  for (auto _ : state) {
    state.PauseTiming();
    zenfo::bench::mustWrite(accounts.put(QStringLiteral("99999"), changed, isam::InsertOrReplace));
    state.ResumeTiming();
    benchmark::DoNotOptimize(chartLookupNames(NameKind::Customer, QStringLiteral("cliente numero 005")));
  }
}
BENCHMARK(Parties_LookupListAfterAChange)->Unit(benchmark::kMillisecond);

void Parties_SameNameWithoutHit(benchmark::State& state) {
  openChart();
  for (auto _ : state) {
    ChartEntry entry;
    benchmark::DoNotOptimize(findChartSameName(QStringLiteral("CLIENTE NUMERO X"), 1, entry));
  }
}
BENCHMARK(Parties_SameNameWithoutHit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
