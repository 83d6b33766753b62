#include "cu/cu_collect_run.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/globals.h"
#include "common/typed_text.h"
#include "common/work_session.h"
#include "withholding/withholding_files.h"
#include "withholding/withholding_summary.h"

#include <utility>
#include <vector>

namespace zenfo {

namespace {

constexpr int16_t kReadOperation = 5;

// Every record of the open file handed to `collector` in key order, in one scan: the status of
// the scan, 0 when it read them all. Only `Members`, the fields the collector sums and groups
// by, are decoded.
template <auto... Members, typename R, typename Collector>
isam::Status collectWhole(const Table<R>& table, Collector& collector) {
  return table.template scanOnly<Members...>(Table<R>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                             [&](const Read<R>& read) {
                                               collector.add(read.key, read.record());
                                               return true;
                                             });
}

// The rows of the payees of the chart as it reads now, in list order, each made from its account
// as the scan of the chart reaches it.
// None when the chart could not be read whole (reported).
template <typename Collector, typename Append>
[[nodiscard]] std::optional<CuCollection> payeeRows(const Collector& collector, Append append) {
  if (collector.invalidRecord()) return CuCollection{{}, collector.invalidRecord()};
  CuCollection collected;
  // Rows are large: room for all of them at once rather than a copy of the list at each growth.
  collected.rows.reserve(size_t(collector.maxRows()));
  // Only the accounts of payees with records are read: the chart's others give no row. The
  // payees come as a reader orders names, not as the name index keeps them.
  std::vector<std::pair<QString, AccountRecord>> payees;
  if (!visitWithholdingPayees(
          [&](const QString& key, const AccountRecord& account) { payees.emplace_back(key, account); },
          [&](std::string_view key) { return collector.collects(key); }))
    return std::nullopt;
  sortByName(payees, [](const std::pair<QString, AccountRecord>& payee) { return payee.second.AccountName; });
  for (const auto& [key, account] : payees) append(key, account, collected.rows);
  return collected;
}

} // namespace

std::optional<CuCollection> collectYearPayees(const CuEdition& edition, const QString& causaleText) {
  if (edition.source == CuWithholdingSource::Ra) {
    // Opened alone, so the certification never makes the assets file beside it; one a window
    // has open is read there and left open.
    WorkingContext& context = workingContext();
    const bool openHere = !context.isOpen<WithholdingRecord>();
    if (openHere && openWithholdingFileAlone() != isam::Ok) return std::nullopt;
    CuRaCollector collector;
    using R = WithholdingRecord;
    const isam::Status status = collectWhole<&R::SupplierKey, &R::SubjectAmount, &R::NotSubjectAmount, &R::Withholding>(
        context.tableAsOpen<WithholdingRecord>(), collector);
    if (openHere) context.close<WithholdingRecord>();
    if (status != 0) {
      ReportArchiveError(status, kReadOperation, WithholdingArchive, 1);
      return std::nullopt;
    }
    return payeeRows(collector, [&](const QString& key, const AccountRecord& account, std::vector<CuPayeeRow>& rows) {
      collector.appendRows(key, account, causaleText, rows);
    });
  }
  CuKraCollector collector;
  isam::Status status = isam::Ok;
  {
    WorkSession session;
    if (!session.useShared<WithholdingCuRecord>()) return std::nullopt;
    using R = WithholdingCuRecord;
    status = collectWhole<&R::SupplierKey, &R::CausaleCode, &R::OtherNotSubjectCode, &R::GrossPaid,
                          &R::NotSubjectConventional, &R::OtherNotSubject, &R::Taxable, &R::Withholding>(
        withholdingCuTable(), collector);
  }
  if (status != 0) {
    ReportArchiveError(status, kReadOperation, WithholdingArchive, 2);
    return std::nullopt;
  }
  return payeeRows(collector, [&](const QString& key, const AccountRecord& account, std::vector<CuPayeeRow>& rows) {
    collector.appendRows(key, account, rows);
  });
}

} // namespace zenfo
