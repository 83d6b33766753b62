// What the three VAT registers do alike while they read a month: the sums per VAT row with the
// line's note, each party's name read once, and the walk of the month's journal lines with the
// operator's "&Annulla".
#pragma once

#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/lookups/name_cache.h"
#include "common/records/account_record.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "vat/month_ranges.h"
#include "vat/vat_code_snapshot.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

namespace zenfo {

// The month's taxable amount and VAT per row of the snapshot, matched by its rule. A code that no
// row holds reaches no row and is told once per print.
class RegisterRowSums {
 public:
  explicit RegisterRowSums(const VatCodeSnapshot& codes) : codes_(codes) {}

  // Adds the amounts to the code's row and answers the row's description, the line's note (empty
  // for no code or one the table lacks).
  QString add(const QString& code, Currency taxable, Currency vat);

  const VatRowTotals& totals() const { return totals_; }
  const QStringList& unknownCodes() const { return unknownCodes_; }

  std::function<void(const QString& code)> onUnknownCode;

 private:
  const VatCodeSnapshot& codes_;
  VatRowTotals totals_{};
  QStringList unknownCodes_;
};

// A summary row's label: the rate in four columns and 13 blanks, or for a rate of 0 the row's
// description in 17.
QString rateRowLabel(const VatRow& row);
QString summaryRowLabel(const VatRow& row);

// The parties' names of one print, each read once from the chart: blank for a key it lacks. A
// name that cannot be read is reported at the register's `position`; the month's walk then ends
// at that line as a failed read (see walkJournalMonth) and the register prints nothing, so the
// blank handed over meanwhile goes nowhere.
class PartyNames {
 public:
  explicit PartyNames(int16_t position) : names_(workingContext().table<AccountRecord>(), position) {}
  QString operator()(const QString& partyKey) { return names_(partyKey).value_or(QString()); }
  bool failed() const { return names_.failed(); }

 private:
  NameCache<AccountRecord, &AccountRecord::AccountName> names_;
};

// How a register's walk ended: the journal read to its end, given up by the operator, or cut
// short by an open or a read that failed (reported).
struct JournalWalk {
  bool read = false;
  bool cancelled = false;
  bool readFailed = false;
};

// Opens the journal unless a window has it open, hands the month's lines in index order to `add`
// (after `step`, which stops the walk when it answers false) and closes a journal it opened. A
// failed open is reported by the open and ends the walk as a failed read; a failed read is
// reported (operation 5) at the journal's archive and position. `add` answers false when a read of its own failed (reported by it): the
// walk ends there as a failed read.
template <typename R, typename Add>
JournalWalk walkJournalMonth(typename Table<R>::Index index, const KeyRange& ranges,
                             const std::function<bool()>& step, Add&& add, int16_t archive, int16_t position) {
  JournalWalk walk;
  WorkSession session;
  if (!session.useShared<R>()) {
    walk.readFailed = true;
    return walk;
  }
  const isam::Status status = scanKeyRanges(workingContext().tableAsOpen<R>(), index, ranges, [&](const R& line) {
    if (step && !step()) {
      walk.cancelled = true;
      return false;
    }
    if (!add(line)) {
      walk.readFailed = true;
      return false;
    }
    return true;
  });
  // A register cut short by a failed read says so, at the journal's own position, and prints
  // nothing (`readFailed`).
  walk.readFailed = !readFinished(status, archive, position) || walk.readFailed;
  walk.read = !walk.readFailed && !walk.cancelled;
  return walk;
}

} // namespace zenfo
