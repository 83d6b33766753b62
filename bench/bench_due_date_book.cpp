// The due-date book at the size of a busy year: 50,000 customer due dates in "sd", 250 parties
// of 200 due dates each. Filling the schedule from mid-year (target under 50 ms) and the change
// window's 1,001 lines (under 100 ms), each beside a bare engine scan of the due-date index over
// the same lines; one party's open due dates for the payment window (under 20 ms) beside a bare
// scan of the party-and-due-date index; a payment of 200 due dates (under 0.5 s); carrying
// 20,000 open due dates of 50,000 into the new year (under 2 s). Run through scripts/bench.
#include "bench_support.h"
#include "bank/movements.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/new_company_files.h"
#include "common/records/table.h"
#include "duedates/due_date_carry_over.h"
#include "duedates/due_date_lines.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace zenfo;

const int kDueDates = zenfo::bench::sized<int>(50000, 500);
constexpr int kParties = 250;
const int kCarriedOpen = zenfo::bench::sized<int>(20000, 200);

QString eightDigits(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }
QString partyOf(int i) { return QStringLiteral("%1").arg(100 + i % kParties, 5, 10, QLatin1Char('0')); }
QString dayOf(int i) { return QDate(2016, 1, 1).addDays(i * 365 / kDueDates).toString(u"yyyyMMdd"); }

DueDateRecord dueDate(int i, bool open) {
  DueDateRecord due;
  due.InvoiceNumber = QStringLiteral("%1").arg(1 + i / 4, 5, 10, QLatin1Char('0'));
  due.InvoiceDate = QStringLiteral("20160101");
  due.PartyKey = partyOf(i);
  due.DueAmount = 100 + i % 7;
  due.DueDate = dayOf(i);
  due.PartyDueKey = due.PartyKey + due.DueDate;
  due.PaymentKind = QStringLiteral("rd");
  if (!open) {
    due.PaymentDate = QStringLiteral("20161231");
    due.MovementKey = QStringLiteral("00000001");
  }
  return due;
}

void fillBook(const QString& year, std::string_view prefix, const std::function<bool(int)>& open) {
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileNameFor(DataPath, year, CompanyCode, prefix), handle), "an open");
  const Table<DueDateRecord> dues(prefix, handle);
  zenfo::bench::mustDo(isam::beginTransaction(handle).code(), "a transaction's begin");
  for (int i = 0; i < kDueDates; ++i) zenfo::bench::mustWrite(dues.put(eightDigits(i + 1), dueDate(i, open(i)), isam::InsertOnly));
  zenfo::bench::mustDo(isam::commitTransaction(handle).code(), "a commit");
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
}

std::vector<FileSetEntry> yearFiles() {
  std::vector<FileSetEntry> year = newCompanyFileSet();
  std::erase_if(year, [](const FileSetEntry& e) { return e.file->scope != FileScope::Year; });
  return year;
}

// Opens "pr", "pc" and "ct" of the company as the program has them.
void useCompany(const QString& code) {
  zenfo::bench::mustSwitch(workingContext().switchTo(code, WorkYear, CompanyReadRecord));
  zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
  zenfo::bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
  zenfo::bench::mustDo(workingContext().openQuietly<YearStatusRecord>(), "an open");
}

// Company AB's 2016 files, every due date open, filled once for the whole run; and company CO's
// 2015 and 2016 files for the carry-over, two due dates in five open in 2015.
void fillYears() {
  static const bool filled = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("zenfo-bench-book-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    workingContext().setDataPath(QString::fromStdString(dir.string()) + u'/');
    zenfo::bench::mustSwitch(workingContext().switchTo(QStringLiteral("CO"), QStringLiteral("2016"), CompanyReadRecord));
    zenfo::bench::mustMake(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet(), nullptr), "the year's files");
    zenfo::bench::mustMake(createFileSet(DataPath, QStringLiteral("2015"), CompanyCode, yearFiles(), nullptr), "the year's files");
    fillBook(QStringLiteral("2015"), "sd", [](int i) { return i % 5 < 2; });
    // The parties have their cards in 2016, as opening the year copies them: due dates are carried
    // only under a card the year holds.
    {
      int32_t handle = 0;
      zenfo::bench::mustDo(datafiles::open(dataFileNameFor(DataPath, WorkYear, CompanyCode, "pc"), handle), "an open");
      const Table<AccountRecord> chart("pc", handle);
      for (int party = 0; party < kParties; ++party) {
        AccountRecord card;
        card.AccountName = QStringLiteral("Cliente %1").arg(party);
        card.AccountType = QStringLiteral("c");
        zenfo::bench::mustWrite(chart.put(partyOf(party), card, isam::InsertOrReplace));
      }
      zenfo::bench::mustDo(datafiles::close(handle), "a close");
    }
    zenfo::bench::mustSwitch(workingContext().switchTo(QStringLiteral("AB"), WorkYear, CompanyReadRecord));
    zenfo::bench::mustMake(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet(), nullptr), "the year's files");
    fillBook(WorkYear, "sd", [](int) { return true; });
    useCompany(QStringLiteral("AB"));
    std::atexit([] { std::filesystem::remove_all(DataPath.toStdString()); });
    return true;
  }();
  (void)filled;
}

// A bare scan of `index` of the working year's "sd" from `from` to `to`, stopping after `most`.
int bareScan(int index, const std::string& from, const std::optional<std::string>& to, int most) {
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName("sd"), handle), "an open");
  isam::ScanRange range;
  range.index = index;
  range.from = from;
  range.to = to;
  int records = 0;
  const int16_t status = isam::scan(handle, range, [&](const std::string&, const isam::Record&) { return ++records < most; }).code();
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
  return status == 0 ? records : -1;
}

void Schedule_FromMidYear(benchmark::State& state) {
  fillYears();
  for (auto _ : state)
    benchmark::DoNotOptimize(scheduleDueDates(ScheduleKind::CustomerRemittances, QStringLiteral("20160701"), 500));
}
BENCHMARK(Schedule_FromMidYear)->Unit(benchmark::kMillisecond);

void Engine_ScanDueDateIndex501(benchmark::State& state) {
  fillYears();
  for (auto _ : state) benchmark::DoNotOptimize(bareScan(5, "20160701", std::nullopt, 501));
}
BENCHMARK(Engine_ScanDueDateIndex501)->Unit(benchmark::kMillisecond);

void Change_ThousandAndOneLines(benchmark::State& state) {
  fillYears();
  for (auto _ : state)
    benchmark::DoNotOptimize(dueDatesForChange(DueBook::Customers, QStringLiteral("20160701"), 1000));
}
BENCHMARK(Change_ThousandAndOneLines)->Unit(benchmark::kMillisecond);

void Engine_ScanDueDateIndex1001(benchmark::State& state) {
  fillYears();
  for (auto _ : state) benchmark::DoNotOptimize(bareScan(5, "20160701", std::nullopt, 1001));
}
BENCHMARK(Engine_ScanDueDateIndex1001)->Unit(benchmark::kMillisecond);

void Payment_PartyList(benchmark::State& state) {
  fillYears();
  Currency total;
  for (auto _ : state) benchmark::DoNotOptimize(openDueDatesOfParty(DueBook::Customers, QStringLiteral("00160"), total));
  if (openDueDatesOfParty(DueBook::Customers, QStringLiteral("00160"), total).size() != 200)
    state.SkipWithError("the party has not 200 open due dates");
}
BENCHMARK(Payment_PartyList)->Unit(benchmark::kMillisecond);

void Engine_ScanPartyIndex(benchmark::State& state) {
  fillYears();
  for (auto _ : state) benchmark::DoNotOptimize(bareScan(7, "0016000000000", std::string("0016099999999"), kDueDates));
}
BENCHMARK(Engine_ScanPartyIndex)->Unit(benchmark::kMillisecond);

// Each round pays the 200 open due dates of another party.
void Payment_TwoHundredDueDates(benchmark::State& state) {
  fillYears();
  int party = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Currency total;
    DueDatePayment paid{DueBook::Customers, QStringLiteral("20161215"), {}};
    for (const DueListEntry& entry :
         openDueDatesOfParty(DueBook::Customers, partyOf(party++ % kParties), total))
      paid.dueDates.push_back({entry.key, Currency::fromDouble(entry.record.DueAmount)});
    state.ResumeTiming();
    if (paid.dueDates.size() != 200) {
      state.SkipWithError("no party left with 200 open due dates");
      break;
    }
    if (!postPayment({QStringLiteral("99999"), QStringLiteral("20161215"), QStringLiteral("Incasso"), total, Currency(), true},
                     paid)
             .done())
      state.SkipWithError("the payment failed");
  }
}
BENCHMARK(Payment_TwoHundredDueDates)->Unit(benchmark::kMillisecond)->Iterations(20);

// Company CO: each round starts from empty working-year books and an unmarked year.
void CarryOver_TwentyThousandOpen(benchmark::State& state) {
  fillYears();
  useCompany(QStringLiteral("CO"));
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* prefix : {"sd", "sf"}) {
      zenfo::bench::mustDo(VmxKill(dataFileName(prefix).toStdString()).code(), "a kill");
      zenfo::bench::mustDo(datafiles::create(*findDataFile(prefix), dataFileName(prefix)), "a create");
    }
    const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
    for (const char* counter : {"scaclird", "scafornrd"}) zenfo::bench::mustWrite(counters.put(counter, CounterRecord{}, isam::InsertOrReplace));
    const Table<YearStatusRecord> years = workingContext().table<YearStatusRecord>();
    YearStatusRecord year = zenfo::bench::mustRead(years.find("1"));
    year.DueDatesCarried.clear();
    zenfo::bench::mustWrite(years.put("1", year, isam::InsertOrReplace));
    state.ResumeTiming();
    if (!copyOpenDueDatesForward().done()) state.SkipWithError("the carry-over failed");
  }
  useCompany(QStringLiteral("AB"));
}
BENCHMARK(CarryOver_TwentyThousandOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
