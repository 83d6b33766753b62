// What the three VAT registers do alike while they read a month: the sums per VAT row with the
// line's note, each party's name read once, and the walk of the month's journal lines with the
// operator's "&Annulla".
#pragma once

#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "vat/month_ranges.h"
#include "vat/vat_code_snapshot.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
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

// The parties' names of one print: each read once from the chart, empty for a key it lacks.
class PartyNames {
 public:
  QString operator()(const QString& partyKey);

 private:
  std::map<QString, QString> names_;
};

// How a register's walk ended: the journal read to its end, given up by the operator, or cut
// short by a read that failed (reported). A journal that did not open is none of them.
struct JournalWalk {
  bool read = false;
  bool cancelled = false;
  bool readFailed = false;
};

// Opens the journal unless a window has it open, hands the month's lines in index order to `add`
// (after `step`, which stops the walk when it answers false) and closes a journal it opened. A
// failed open is reported by the open; a failed read is reported (operation 5) at the journal's
// archive and position.
template <typename R, typename Add>
JournalWalk walkJournalMonth(typename Table<R>::Index index, const std::vector<KeyRange>& ranges,
                             const std::function<bool()>& step, Add&& add, int16_t archive, int16_t position) {
  JournalWalk walk;
  WorkSession session;
  if (!session.useShared<R>()) return walk;
  const int16_t status = scanKeyRanges(workingContext().tableAsOpen<R>(), index, ranges, [&](const R& line) {
    if (step && !step()) {
      walk.cancelled = true;
      return false;
    }
    add(line);
    return true;
  });
  // A register cut short by a failed read says so, at the journal's own position, and prints
  // nothing (`readFailed`).
  walk.readFailed = !readFinished(status, archive, position);
  walk.read = !walk.readFailed && !walk.cancelled;
  return walk;
}

} // namespace zenfo
