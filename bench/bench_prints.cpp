// The due-date prints and the movement lists at the size of a busy year, each composed into the
// page model (nothing rendered) beside a bare engine scan of the same index over the same records
// in the same run. Run through scripts/bench.
//   Due dates: 50,000 in "sd" over 5,000 customers. The customer schedule of the whole year
//   (target under 2 s), one customer's statement (under 100 ms), "Generale" reminder letters for
//   the 5,000 customers (under 3 s).
//   Movements: 100,000 in "cx", 20,000 on each of four bank accounts and the cash account. The
//   cash book of the last month on screen, every earlier movement read for the balance (under
//   0.5 s); the cash book of the whole year printed (under 3 s); one account's 20,000 movements
//   on screen, the grid filled (under 0.5 s).
#include "bench_support.h"
#include "bank/movement_reports.h"
#include "bank/ui/movement_windows.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/account_record.h"
#include "common/records/bank_records.h"
#include "common/records/data_files.h"
#include "common/records/due_date_record.h"
#include "common/records/new_company_files.h"
#include "common/records/table.h"
#include "common/ui/report/report_printer.h"
#include "duedates/due_date_print_run.h"
#include "duedates/reminder_letters.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using namespace zenfo;

const int kDueDates = zenfo::bench::sized<int>(50000, 300);
const int kCustomers = zenfo::bench::sized<int>(5000, 30);
const int kMovements = zenfo::bench::sized<int>(100000, 300);
const QString kAccounts[] = {QStringLiteral("00051"), QStringLiteral("00052"), QStringLiteral("00053"),
                             QStringLiteral("00054"), QStringLiteral("99999")};

std::string digits(int n, int width) {
  char key[16];
  std::snprintf(key, sizeof key, "%0*d", width, n);
  return key;
}

QString customerKey(int i) { return QString::fromStdString(digits(100 + i % kCustomers, 5)); }
QString dayOfYear(int i, int count) { return QDate(2016, 1, 1).addDays(i * 365 / count).toString(u"yyyyMMdd"); }

template <typename R>
void fill(std::string_view prefix, int count, const std::function<std::pair<std::string, R>(int)>& make) {
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName(prefix), handle), "an open");
  const Table<R> table(prefix, handle);
  zenfo::bench::mustDo(isam::beginTransaction(handle).code(), "a transaction's begin");
  for (int i = 0; i < count; ++i) {
    const auto [key, record] = make(i);
    zenfo::bench::mustWrite(table.put(key, record, isam::InsertOnly));
  }
  zenfo::bench::mustDo(isam::commitTransaction(handle).code(), "a commit");
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
}

// Company AB's 2016 files, filled once for the whole run, with "pr" and "pc" open as the company
// choice leaves them.
void fillYear() {
  static const bool filled = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("zenfo-bench-prints-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    workingContext().setDataPath(QString::fromStdString(dir.string()) + u'/');
    zenfo::bench::mustSwitch(workingContext().switchTo(QStringLiteral("AB"), QStringLiteral("2016"), CompanyReadRecord));
    workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
    LinesPerPage = 65;
    zenfo::bench::mustMake(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet(), nullptr), "the year's files");
    fill<AccountRecord>("pc", kCustomers, [](int i) {
      AccountRecord a;
      a.AccountName = QStringLiteral("CLIENTE %1").arg(i, 5, 10, QLatin1Char('0'));
      a.AccountType = QStringLiteral("c");
      a.Address = QStringLiteral("VIA ROMA 1");
      return std::pair{customerKey(i).toStdString(), a};
    });
    fill<DueDateRecord>("sd", kDueDates, [](int i) {
      DueDateRecord due;
      due.InvoiceNumber = QString::fromStdString(digits(i + 1, 5));
      due.InvoiceDate = QStringLiteral("20160115");
      due.PartyKey = customerKey(i);
      due.DueAmount = 100;
      due.DueDate = dayOfYear(i, kDueDates);
      due.PartyDueKey = due.PartyKey + due.DueDate;
      due.PaymentKind = QStringLiteral("rb");
      if (i % 3 == 0) due.PaymentDate = QStringLiteral("20161231");
      return std::pair{digits(i + 1, 8), due};
    });
    fill<BankMovementRecord>("cx", kMovements, [](int i) {
      BankMovementRecord m;
      m.AccountKey = kAccounts[i % std::size(kAccounts)];
      m.MovementDate = dayOfYear(i, kMovements);
      m.AccountDateKey = m.AccountKey + m.MovementDate;
      m.MovementDescription = QStringLiteral("Movimento %1").arg(i);
      (i % 3 ? m.Debit : m.Credit) = 10.5;
      return std::pair{digits(i + 1, 8), m};
    });
    fill<BankAccountRecord>("cc", 4, [](int i) {
      BankAccountRecord account;
      account.BankAccountName = QStringLiteral("Banca %1").arg(i + 1);
      return std::pair{kAccounts[i].toStdString(), account};
    });
    zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
    zenfo::bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
    std::atexit([] { std::filesystem::remove_all(DataPath.toStdString()); });
    return true;
  }();
  (void)filled;
}

// Lays one composed document out in the page model and drops it.
void laidOut(const ReportLines& lines) {
  ReportPrinter printer;
  printer.StartReport(false);
  printer.printLines(lines);
  benchmark::DoNotOptimize(printer.finishDocument());
}

// Composes one document, lays it out in the page model and drops it.
template <typename Compose>
void composed(benchmark::State& state, Compose compose) {
  const std::optional<ReportLines> lines = compose();
  if (!lines) {
    state.SkipWithError("the print stopped");
    return;
  }
  laidOut(*lines);
}

int scanOn(int32_t handle, int index, const std::string& from, const std::string& to) {
  isam::ScanRange range;
  range.index = index;
  if (!from.empty()) range.from = from;
  if (!to.empty()) range.to = to;
  int records = 0;
  if (isam::scan(handle, range, [&](const std::string&, const isam::Record&) { return ++records > 0; }).code() != 0) return -1;
  return records;
}

int scanOf(std::string_view prefix, int index, const std::string& from, const std::string& to) {
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName(prefix), handle), "an open");
  const int records = scanOn(handle, index, from, to);
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
  return records;
}

void DuePrints_CustomerScheduleWholeYear(benchmark::State& state) {
  fillYear();
  for (auto _ : state)
    composed(state, [] {
      return dueScheduleReport(DueBook::Customers, DueScheduleFilter::All, "01/01/2016", "31/12/2016");
    });
}
BENCHMARK(DuePrints_CustomerScheduleWholeYear)->Unit(benchmark::kMillisecond);

void Engine_ScanDueDateIndexWholeYear(benchmark::State& state) {
  fillYear();
  const int index = Table<DueDateRecord>::on<&DueDateRecord::DueDate>.number();
  for (auto _ : state) benchmark::DoNotOptimize(scanOf("sd", index, "20160101", "20161231"));
}
BENCHMARK(Engine_ScanDueDateIndexWholeYear)->Unit(benchmark::kMillisecond);

void DuePrints_OneStatement(benchmark::State& state) {
  fillYear();
  for (auto _ : state)
    composed(state, [] {
      return dueStatementReport(DueBook::Customers, QStringLiteral("CLIENTE 02500"), "01/01/2016", "31/12/2016");
    });
}
BENCHMARK(DuePrints_OneStatement)->Unit(benchmark::kMillisecond);

void Engine_ScanOnePartysDueDates(benchmark::State& state) {
  fillYear();
  const int index = Table<DueDateRecord>::on<&DueDateRecord::PartyDueKey>.number();
  const std::string party = customerKey(2500).toStdString();
  for (auto _ : state) benchmark::DoNotOptimize(scanOf("sd", index, party + "20160101", party + "20161231"));
}
BENCHMARK(Engine_ScanOnePartysDueDates)->Unit(benchmark::kMillisecond);

void DuePrints_GeneraleLetters(benchmark::State& state) {
  fillYear();
  ReminderRun run;
  run.general = true;
  run.cutOffDate = QStringLiteral("31/12/2016");
  run.text.lines[0] = QStringLiteral("Gentile cliente,");
  for (auto _ : state) {
    int letters = 0;
    runReminderLetters(run, [&](const ReportLines& letter) {
      laidOut(letter);
      ++letters;
    });
    if (letters != kCustomers) state.SkipWithError("wrong number of letters");
  }
}
BENCHMARK(DuePrints_GeneraleLetters)->Unit(benchmark::kMillisecond);

// The bare walk under the letters: the chart by name, and each customer's due dates by the index
// of party and due date.
void Engine_ScanChartAndEveryPartysDueDates(benchmark::State& state) {
  fillYear();
  const int names = Table<AccountRecord>::on<&AccountRecord::AccountName>.number();
  const int parties = Table<DueDateRecord>::on<&DueDateRecord::PartyDueKey>.number();
  for (auto _ : state) {
    int32_t dues = 0;
    zenfo::bench::mustDo(datafiles::open(dataFileName("sd"), dues), "an open");
    int records = scanOn(workingContext().handleOf<AccountRecord>(), names, "", "");
    for (int i = 0; i < kCustomers; ++i) {
      const std::string party = customerKey(i).toStdString();
      records += scanOn(dues, parties, party + "00000000", party + "20161231");
    }
    zenfo::bench::mustDo(datafiles::close(dues), "a close");
    benchmark::DoNotOptimize(records);
  }
}
BENCHMARK(Engine_ScanChartAndEveryPartysDueDates)->Unit(benchmark::kMillisecond);

void Movements_CashBookLastMonthOnScreen(benchmark::State& state) {
  fillYear();
  for (auto _ : state) {
    std::vector<QStringList> rows;
    for (CashBookRow& row : ListMovementsInRange("20161201", "20161231")) rows.push_back(std::move(row.cells) << row.accountName);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(Movements_CashBookLastMonthOnScreen)->Unit(benchmark::kMillisecond);

void Engine_ScanMovementDatesToYearEnd(benchmark::State& state) {
  fillYear();
  const int index = Table<BankMovementRecord>::on<&BankMovementRecord::MovementDate>.number();
  for (auto _ : state) benchmark::DoNotOptimize(scanOf("cx", index, "", "20161231"));
}
BENCHMARK(Engine_ScanMovementDatesToYearEnd)->Unit(benchmark::kMillisecond);

void Movements_CashBookWholeYearPrinted(benchmark::State& state) {
  fillYear();
  for (auto _ : state)
    composed(state, [] { return composeCashBook("01/01/2016", "31/12/2016", true); });
}
BENCHMARK(Movements_CashBookWholeYearPrinted)->Unit(benchmark::kMillisecond);

void Movements_OneAccountOnScreen(benchmark::State& state) {
  fillYear();
  QTableWidget grid(0, 5);
  for (auto _ : state) fillMovementGrid(&grid, accountMovementRows(QStringLiteral("00052")));
  if (grid.rowCount() != kMovements / int(std::size(kAccounts))) state.SkipWithError("wrong number of rows");
}
BENCHMARK(Movements_OneAccountOnScreen)->Unit(benchmark::kMillisecond);

void Engine_ScanOneAccountsMovements(benchmark::State& state) {
  fillYear();
  const int index = Table<BankMovementRecord>::on<&BankMovementRecord::AccountDateKey>.number();
  for (auto _ : state) benchmark::DoNotOptimize(scanOf("cx", index, "0005200000000", "0005299999999"));
}
BENCHMARK(Engine_ScanOneAccountsMovements)->Unit(benchmark::kMillisecond);

} // namespace

// The page model measures its lines with the print font, which needs a GUI application.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
