// The lines the withholding views and cancellation windows show, and the reading behind them.
// Each window pair works the same way on its own file, named by its record type.
#pragma once

#include "common/archive_errors.h"
#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/lookups/name_cache.h"
#include "common/records/account_record.h"
#include "common/records/table.h"
#include "common/records/withholding_records.h"
#include "common/work_session.h"
#include "withholding/withholding_files.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zenfo {

// The payees' names of one list, from the chart: blank for a key the chart lacks; a read that
// fails is reported at the list's position and ends the list.
using SupplierNames = NameCache<AccountRecord, &AccountRecord::AccountName>;
SupplierNames supplierNames();

// ---- Cancellation lists ----------------------------------------------------------------------

// The line of one registration: date, a blank, the name padded to 30, the amounts right-aligned
// in 13 ("###,##0.00"; the taxable amount and the withholding, or the withholding alone), 30
// blanks and the record's key. The older layout's line shows "&" doubled, as its list needs.
QString cuCancellationLine(const WithholdingCuRecord& record, const QString& supplierName, const QString& key);
QString oldCancellationLine(const WithholdingRecord& record, const QString& supplierName, const QString& key);
// The key a cancellation line carries in its last eight characters.
QString keyOfCancellationLine(const QString& line);

// ---- Views -----------------------------------------------------------------------------------

struct ViewCell {
  QString text;
  bool right = false;  // the amounts; every other cell is left-aligned
  bool operator==(const ViewCell&) const = default;
};
using ViewRow = std::vector<ViewCell>;

enum class ViewVerdict { List, Skip, Stop };

// Whether the view lists a record met in payment-date order: the walk stops at the first date
// after `endKey`; a causale entry that is not blank lists only its own code.
ViewVerdict cuViewVerdict(const WithholdingCuRecord& record, const QString& endKey, const QString& causaleEntry);
ViewVerdict oldViewVerdict(const WithholdingRecord& record, const QString& endKey);

// The cells of one registration: nine with amounts "###,##0.00", or eight with amounts
// "###,###,##0.00", the rate "#0.00" and every "&" of the texts doubled.
ViewRow cuViewRow(const WithholdingCuRecord& record, const QString& supplierName);
ViewRow oldViewRow(const WithholdingRecord& record, const QString& supplierName);

// ---- One file's records ----------------------------------------------------------------------

// Where a list that could not be read whole is reported.
inline constexpr int16_t WithholdingListReadPosition = 8544;

// The records of R's file dated on or after `fromKey`, in payment-date order, as long as `visit`
// (record, key) returns true; the file is opened for the walk unless a window has it open. False
// when the file could not be read to the end (reported; a failed open by the open): what was
// visited is then part of the file and lists nothing.
template <typename R, typename Visit>
[[nodiscard]] bool walkFromDate(const QString& fromKey, Visit&& visit) {
  WorkSession session;
  if (!session.useShared<R>()) return false;
  const isam::Status status = workingContext().tableAsOpen<R>().scan(
      Table<R>::template on<&R::PaymentDate>, KeyText(fromKey), std::nullopt, Direction::Forward,
      [&](const Read<R>& read) { return visit(read.record(), read.key); });
  return readFinished(status, WithholdingArchive, WithholdingListReadPosition);
}

struct ViewFill {
  std::vector<ViewRow> rows;
  Currency total;
};

template <typename R, typename Verdict, typename Row>
ViewFill fillView(const QString& startKey, Verdict&& verdict, Row&& row) {
  ViewFill fill;
  // A year holds many payments to each payee: each name is read from the chart once per fill.
  SupplierNames names = supplierNames();
  const bool whole = walkFromDate<R>(startKey, [&](const R& record, const QString&) {
    const ViewVerdict v = verdict(record);
    if (v == ViewVerdict::Stop) return false;
    if (v == ViewVerdict::List) {
      const std::optional<QString> name = names(record.SupplierKey);
      if (!name) return false;
      fill.rows.push_back(row(record, *name));
      fill.total += Currency::fromDouble(record.Withholding);
    }
    return true;
  });
  return whole && !names.failed() ? fill : ViewFill{};
}

// The registrations of "Kra" from `startKey` to `endKey` of the causale entry; of "ra" the same
// without causale. Nothing, neither rows nor total, when the file could not be read (reported).
ViewFill ListWithholdings(const QString& startKey, const QString& endKey, const QString& causaleEntry);
ViewFill ListOldWithholdings(const QString& startKey, const QString& endKey);

// The cancellation lists from `fromKey` on; empty when the file could not be read (reported).
QStringList FillCuCancellationList(const QString& fromKey);
QStringList fillOldCancellationList(const QString& fromKey);

// Deletes the registration of `key`: a record another workstation deleted meanwhile is passed
// over silently (refused, no beep, no message); a failed delete is reported (8539).
Outcome DeleteCuWithholding(const QString& key);
Outcome deleteOldWithholding(const QString& key);

} // namespace zenfo
