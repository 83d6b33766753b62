#include "archives/chart_copy.h"

#include "archives/company_slots.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/record_images.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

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

bool reported(int16_t status, int16_t operation, int16_t archive, int16_t position) {
  ReportArchiveError(status, operation, archive, position);
  return status == 0;
}

// The counter "conto" of the counters file open as `handle`, its read reported; empty after a
// failure.
std::optional<CounterRecord> readConto(int32_t handle, int16_t position) {
  const Read<CounterRecord> read = Table<CounterRecord>("pr", handle).find("conto");
  if (!reported(read.status, OpRead, kCounters, position)) return std::nullopt;
  return read.record;
}

bool wanted(const ChartCopyInput& input, const QString& type) {
  return type == QLatin1String("m") || type == QLatin1String("cc") ||
         (input.customers && type == QLatin1String("c")) || (input.suppliers && type == QLatin1String("f"));
}

// Inserts the wanted records of the year in use into `target`, inside its open transaction; the
// keys inserted are added to `inserted`. False after a reported failure.
bool copyRecords(const ChartCopyInput& input, const Table<AccountRecord>& target, std::vector<QString>& inserted) {
  using Accounts = Table<AccountRecord>;
  constexpr auto byName = Accounts::on<&AccountRecord::AccountName>;
  const Accounts source = workingContext().table<AccountRecord>();
  source.rewind(byName);
  // The find of the empty name puts the walk before the first name; what it finds is no
  // account of the chart.
  source.find(byName, QString());
  for (;;) {
    const Read<AccountRecord> read = source.next(byName);
    if (read.status == isam::NotFound) return true;
    if (read.status == isam::Corrupt) return reported(isam::Corrupt, OpRead, kCharts, 962);
    if (!read) return reported(read.status, OpRead, kCharts, 962);
    const AccountRecord account = withoutSpareFields(read.record);
    if (!wanted(input, account.AccountType)) continue;
    const int16_t put = target.put(read.key, account, isam::InsertOnly);
    if (put == isam::Duplicate) continue;  // the target's own record stays
    if (!reported(put, OpWrite, kCharts, 962)) return false;
    inserted.push_back(read.key);
  }
}

void removeInserted(const Table<AccountRecord>& target, const std::vector<QString>& inserted) {
  isam::beginTransaction(target.handle());
  for (const QString& key : inserted) target.remove(key);
  isam::commitTransaction(target.handle());
}

// The copy itself, with the target's "pr" open in `counters`.
Outcome copyChart(const ChartCopyInput& input, const QString& code, int32_t counters) {
  int32_t target = 0;
  if (!reported(datafiles::open(dataFileNameFor(DataPath, input.year, code, "pc"), target), OpOpen, kCharts, 962))
    return Outcome::failure();
  const Table<AccountRecord> targetChart("pc", target);

  std::vector<QString> inserted;
  bool copied = reported(isam::beginTransaction(target), OpWrite, kCharts, 962) &&
                copyRecords(input, targetChart, inserted);
  std::optional<CounterRecord> conto;
  if (copied) conto = readConto(CounterFile, 964);
  std::optional<CounterRecord> targetConto;
  if (conto) targetConto = readConto(counters, 965);
  if (targetConto) {
    copied = reported(isam::commitTransaction(target), OpWrite, kCharts, 962);
    if (copied) {
      CounterRecord carried = *targetConto;
      carried.CounterValue = conto->CounterValue;
      copied = reported(Table<CounterRecord>("pr", counters).put("conto", carried, isam::Rewrite), OpWrite, kCounters,
                        966);
      // Accounts without the counter that numbers after them would meet the next new account.
      if (!copied) removeInserted(targetChart, inserted);
    }
  } else {
    copied = false;
    isam::rollbackTransaction(target);
  }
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
  const std::optional<CounterRecord> targetConto = readConto(counters, 960);
  Outcome outcome;
  if (!targetConto) {
    outcome = Outcome::failure();
    datafiles::close(counters);
  } else if (!input.chart) {
    outcome = Outcome::finished();
    datafiles::close(counters);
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
