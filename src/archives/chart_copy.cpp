#include "archives/chart_copy.h"

#include "archives/company_slots.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/record_images.h"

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
  IsamStatus = status;
  ReportArchiveError(operation, archive, position);
  return status == 0;
}

// A counter read by key into CounterReadRecord and reported; empty after a failure.
std::optional<int32_t> readConto(int32_t handle, int16_t position) {
  isam::Record values;
  std::string key2, key3;
  int16_t st = VmxGet(handle, 0, isam::Find, "conto", key2, key3, values);
  if (st == 0 && !CounterRecord::fromRecord(values, CounterReadRecord)) st = isam::Corrupt;
  if (!reported(st, OpRead, kCounters, position)) return std::nullopt;
  return CounterReadRecord.CounterValue;
}

bool wanted(const ChartCopyInput& input, const QString& type) {
  return type == QLatin1String("m") || type == QLatin1String("cc") ||
         (input.customers && type == QLatin1String("c")) || (input.suppliers && type == QLatin1String("f"));
}

// Inserts the wanted records of the year in use into `target`, inside its open transaction; the
// keys inserted are added to `inserted`. False after a reported failure.
bool copyRecords(const ChartCopyInput& input, int32_t target, std::vector<std::string>& inserted) {
  isam::Record values;
  std::string key2, key3;
  VmxBOF(AccountFile, 1);
  // The find of the empty name puts the walk before the first name; what it finds is no
  // account of the chart.
  VmxGet(AccountFile, 1, isam::Find, {}, key2, key3, values);
  int16_t st;
  while ((st = VmxGet(AccountFile, 1, isam::Next, {}, key2, key3, values)) == 0) {
    if (!AccountRecord::fromRecord(values, AccountReadRecord)) return reported(isam::Corrupt, OpRead, kCharts, 962);
    CopyAccountRecord();
    if (!wanted(input, AccountWriteRecord.AccountType)) continue;
    const int16_t put = VmxPut(target, key3, AccountWriteRecord.toRecord(), isam::InsertOnly);
    if (put == isam::Duplicate) continue;  // the target's own record stays
    if (!reported(put, OpWrite, kCharts, 962)) return false;
    inserted.push_back(key3);
  }
  return st == isam::NotFound || reported(st, OpRead, kCharts, 962);
}

void removeInserted(int32_t target, const std::vector<std::string>& inserted) {
  isam::BeginTransaction(target);
  for (const std::string& key : inserted) VmxDelete(target, key);
  isam::CommitTransaction(target);
}

// The copy itself, with the target's "pr" open in `counters`.
Outcome copyChart(const ChartCopyInput& input, const QString& code, int32_t counters) {
  int32_t target = 0;
  if (!reported(VmxOpen(DataFileNameFor(DataPath, input.year, code, "pc").toStdString(), 0, 3, target,
                        DataFilePassword()),
                OpOpen, kCharts, 962))
    return Outcome::failure();

  std::vector<std::string> inserted;
  bool copied = reported(isam::BeginTransaction(target), OpWrite, kCharts, 962) &&
                copyRecords(input, target, inserted);
  std::optional<int32_t> conto;
  if (copied) conto = readConto(CounterFile, 964);
  if (conto && readConto(counters, 965)) {
    copied = reported(isam::CommitTransaction(target), OpWrite, kCharts, 962);
    if (copied) {
      CounterWriteRecord = CounterReadRecord;
      CounterWriteRecord.CounterValue = *conto;
      copied = reported(VmxPut(counters, "conto", CounterWriteRecord.toRecord(), isam::Rewrite), OpWrite,
                        kCounters, 966);
      // Accounts without the counter that numbers after them would meet the next new account.
      if (!copied) removeInserted(target, inserted);
    }
  } else {
    copied = false;
    isam::RollbackTransaction(target);
  }
  reported(VmxClose(target), OpClose, kCharts, 963);
  return copied ? Outcome::finished() : Outcome::failure();
}

Outcome copyInto(const ChartCopyInput& input) {
  const QString code = FindCompanyByName(input.companyName);
  // The year list takes typing: only a year's four digits may become part of a file name.
  static const QRegularExpression yearText(QStringLiteral("^\\d{4}$"));
  if (code.isEmpty() || !yearText.match(input.year).hasMatch()) return notPresent();
  int32_t probe = 0;
  if (VmxOpen(DataFileNameFor(DataPath, input.year, code, "ct").toStdString(), 0, 3, probe, DataFilePassword()) != 0)
    return notPresent();
  VmxClose(probe);
  // Only the list keeps the company in use out: a name typed into it is refused here.
  if (code == CompanyCode) return notPossible();

  int32_t counters = 0;
  if (!reported(VmxOpen(DataFileNameFor(DataPath, input.year, code, "pr").toStdString(), 0, 3, counters,
                        DataFilePassword()),
                OpOpen, kCounters, 959))
    return Outcome::failure();
  const std::optional<int32_t> targetConto = readConto(counters, 960);
  Outcome outcome;
  if (!targetConto) {
    outcome = Outcome::failure();
    VmxClose(counters);
  } else if (!input.chart) {
    outcome = Outcome::finished();
    VmxClose(counters);
  } else if (*targetConto > UnusedChartCounter) {
    outcome = notPossible();
    reported(VmxClose(counters), OpClose, kCounters, 961);
  } else {
    outcome = copyChart(input, code, counters);
    reported(VmxClose(counters), OpClose, kCounters, 967);
  }
  return outcome;
}

} // namespace

Outcome CopyChartToCompany(const ChartCopyInput& input) {
  const Outcome outcome = copyInto(input);
  ReadCompanyInUseBack();
  return outcome;
}

} // namespace zenfo
