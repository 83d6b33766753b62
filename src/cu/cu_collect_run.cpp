#include "cu/cu_collect_run.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/lookups/name_index.h"
#include "withholding/withholding_files.h"
#include "withholding/withholding_summary.h"

namespace zenfo {

namespace {

constexpr int16_t kReadOperation = 5;

// Every record of the open file in key order: the status of the scan, 0 when it read them all.
template <typename R>
int16_t readWhole(const Table<R>& table, std::vector<CuKeyedRecord<R>>& records) {
  return table.scan(Table<R>::primary, std::nullopt, std::nullopt, Direction::Forward, [&](const Read<R>& read) {
    records.push_back({read.key, read.record});
    return true;
  });
}

} // namespace

std::vector<CuPayeeAccount> cuPayeeAccounts() {
  std::vector<CuPayeeAccount> accounts;
  const Table<AccountRecord> chart = chartNames();
  for (const SummaryPayee& payee : withholdingPayees()) {
    const Read<AccountRecord> read = chart.find(payee.key);
    if (read) accounts.push_back({read.key, read.record});
  }
  return accounts;
}

std::optional<CuCollection> collectYearPayees(const CuEdition& edition, const QString& causaleText) {
  if (edition.source == CuWithholdingSource::Ra) {
    if (openWithholdingFileAlone() != 0) return std::nullopt;
    std::vector<CuKeyedRecord<WithholdingRecord>> records;
    const int16_t status = readWhole(withholdingTable(), records);
    CloseWithholdingFile();
    if (status != 0) {
      ReportArchiveError(status, kReadOperation, WithholdingArchive, 1);
      return std::nullopt;
    }
    return collectRaPayees(cuPayeeAccounts(), records, causaleText);
  }
  OpenWithholdingCuFile();
  if (IsamStatus != 0) return std::nullopt;
  std::vector<CuKeyedRecord<WithholdingCuRecord>> records;
  const int16_t status = readWhole(withholdingCuTable(), records);
  CloseWithholdingCuFile();
  if (status != 0) {
    ReportArchiveError(status, kReadOperation, WithholdingArchive, 2);
    return std::nullopt;
  }
  return collectKraPayees(cuPayeeAccounts(), records);
}

} // namespace zenfo
