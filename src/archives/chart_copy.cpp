#include "archives/chart_copy.h"

#include "archives/company_slots.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/record_images.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <QRegularExpression>

#include <optional>

namespace zenfo {

namespace {

constexpr int16_t kCharts = 1;
constexpr int16_t kCounters = 4;

Outcome notPresent() {
  return Outcome::refusal(QStringLiteral("Archivi non presenti"), QStringLiteral("Errore"));
}

Outcome notPossible() {
  return Outcome::refusal(QStringLiteral("Operazione non effettuabile"), QStringLiteral("Errore")).closing();
}

bool reported(isam::Status status, int16_t operation, int16_t archive, int16_t position) {
  ReportArchiveError(status, operation, archive, position);
  return status == 0;
}

// The counter "conto" of a counters file, its read reported; empty after a failure.
[[nodiscard]] std::optional<CounterRecord> readConto(const Table<CounterRecord>& counters, int16_t position) {
  const Read<CounterRecord> read = counters.find("conto");
  if (!reported(read.status(), OpRead, kCounters, position)) return std::nullopt;
  return read.record();
}

bool wanted(const ChartCopyInput& input, const QString& type) {
  return type == QLatin1String("m") || type == QLatin1String("cc") ||
         (input.customers && type == QLatin1String("c")) || (input.suppliers && type == QLatin1String("f"));
}

// Inserts the wanted records of the year in use into `target`, inside the open unit. False
// after a reported failure.
bool copyRecords(const ChartCopyInput& input, const Table<AccountRecord>& target) {
  using Accounts = Table<AccountRecord>;
  constexpr auto byName = Accounts::on<&AccountRecord::AccountName>;
  const Accounts source = workingContext().table<AccountRecord>();
  // Every name from the beginning of the index, "3" and "770" as well: they stand before the
  // letters, and before the empty name too.
  bool written = true;
  const isam::Status status = source.walk(byName, Direction::Forward, [&](const Read<AccountRecord>& read) {
    const AccountRecord account = withoutSpareFields(read.record());
    if (!wanted(input, account.AccountType)) return true;
    const isam::Status put = target.put(read.key, account, isam::InsertOnly);
    if (put == isam::Duplicate) return true;  // the target's own record stays
    written = reported(put, OpWrite, kCharts, 962);
    return written;
  });
  if (!written) return false;
  return status == isam::NotFound || reported(status, OpRead, kCharts, 962);
}

// The accounts and the counter that numbers after them are one unit: accounts without their
// counter would meet the next new account, a counter without its accounts would skip numbers.
// False after a reported failure, nothing of the copy then written.
bool copyWithCounter(const ChartCopyInput& input, const Table<AccountRecord>& chart,
                     const Table<CounterRecord>& counters) {
  WorkSession session;
  if (!reported(session.begin(chart, counters) ? isam::Status(isam::Ok) : session.status(), OpWrite, kCharts, 962) ||
      !copyRecords(input, chart))
    return false;
  const std::optional<CounterRecord> conto = readConto(workingContext().tableAsOpen<CounterRecord>(), 964);
  if (!conto) return false;
  const std::optional<CounterRecord> targetConto = readConto(counters, 965);
  if (!targetConto) return false;
  CounterRecord carried = *targetConto;
  carried.CounterValue = conto->CounterValue;
  return reported(counters.put("conto", carried, isam::Rewrite), OpWrite, kCounters, 966) &&
         commitMade(session.commit(), OpWrite, kCharts, 962);
}

// The copy itself, with the target's "pr" open in `counters`.
Outcome copyChart(const ChartCopyInput& input, const QString& code, int32_t counters) {
  int32_t target = 0;
  if (!reported(datafiles::open(dataFileNameFor(DataPath, input.year, code, "pc"), target), OpOpen, kCharts, 962))
    return Outcome::failure();
  const bool copied = copyWithCounter(input, Table<AccountRecord>("pc", target), Table<CounterRecord>("pr", counters));
  reported(datafiles::close(target), OpClose, kCharts, 963);
  return copied ? Outcome::finished() : Outcome::failure();
}

Outcome copyInto(const ChartCopyInput& input) {
  const QString code = findCompanyByName(input.companyName).code;
  // The year list takes typing: only a year's four digits may become part of a file name.
  static const QRegularExpression yearText(QStringLiteral("^\\d{4}$"));
  if (code.isEmpty() || !yearText.match(input.year).hasMatch()) return notPresent();
  if (!datafiles::opens(dataFileNameFor(DataPath, input.year, code, "ct"))) return notPresent();
  // Only the list keeps the company in use out: a name typed into it is refused here.
  if (code == CompanyCode) return notPossible();

  int32_t counters = 0;
  if (!reported(datafiles::open(dataFileNameFor(DataPath, input.year, code, "pr"), counters), OpOpen, kCounters, 959))
    return Outcome::failure();
  const std::optional<CounterRecord> targetConto = readConto(Table<CounterRecord>("pr", counters), 960);
  Outcome outcome;
  // A close that fails is reported where it happens, at the position of the close without a copy
  // when nothing was copied.
  if (!targetConto) {
    outcome = Outcome::failure();
    reported(datafiles::close(counters), OpClose, kCounters, 961);
  } else if (!input.chart) {
    outcome = Outcome::finished();
    reported(datafiles::close(counters), OpClose, kCounters, 961);
  } else if (targetConto->CounterValue > UnusedChartCounter) {
    outcome = notPossible();
    reported(datafiles::close(counters), OpClose, kCounters, 961);
  } else {
    outcome = copyChart(input, code, counters);
    reported(datafiles::close(counters), OpClose, kCounters, 967);
  }
  return outcome;
}

} // namespace

Outcome CopyChartToCompany(const ChartCopyInput& input) { return copyInto(input); }

} // namespace zenfo
