#include "vat/receipts_summary.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <QHash>

#include <algorithm>

namespace zenfo {

namespace {

// Where a journal the summary could not read whole is reported.
constexpr int16_t ReceiptsSummaryReadPosition = 1401;

// The sums by rate text, each rate remembering the first place it was met at, so lines taken in
// any order give the rows of registration order.
class RateSums {
 public:
  void add(qlonglong place, const ReceiptsJournalRecord& line, const QString& from, const QString& to) {
    if (!Currency::fromDouble(line.OtherAmount).isZero()) return;
    if (line.RegistrationDateKey < from || line.RegistrationDateKey > to) return;
    auto found = rows_.find(line.VatRateText);
    if (found == rows_.end()) found = rows_.insert(line.VatRateText, {place, ReceiptsRateRow{line.VatRateText, {}, {}, {}}});
    found->firstPlace = std::min(found->firstPlace, place);
    found->row.taxable += Currency::fromDouble(line.TaxableAmount);
    found->row.vat += Currency::fromDouble(line.VatAmount);
  }

  ReceiptsSummary summary() const {
    std::vector<Placed> placed(rows_.begin(), rows_.end());
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.firstPlace < b.firstPlace; });
    ReceiptsSummary summary;
    for (const Placed& p : placed) {
      summary.rows.push_back(p.row);
      summary.rows.back().total = p.row.taxable + p.row.vat;
      summary.grandTotal += summary.rows.back().total;
    }
    return summary;
  }

 private:
  struct Placed {
    qlonglong firstPlace;
    ReceiptsRateRow row;
  };
  QHash<QString, Placed> rows_;
};

} // namespace

ReceiptsSummary summariseReceipts(const std::vector<ReceiptsJournalRecord>& lines, const QString& from, const QString& to) {
  RateSums sums;
  qlonglong place = 0;
  for (const ReceiptsJournalRecord& line : lines) sums.add(place++, line, from, to);
  return sums.summary();
}

std::optional<ReceiptsSummary> summariseReceiptsJournal(const QString& from, const QString& to) {
  RateSums sums;
  WorkSession session;
  // A journal that did not open (reported by its open) sums nothing, as one not read whole.
  if (!session.useShared<ReceiptsJournalRecord>()) return std::nullopt;
  // The keys are the counter's numbers after a blank: their value is the registration order.
  const Table<ReceiptsJournalRecord> journal = workingContext().tableAsOpen<ReceiptsJournalRecord>();
  const isam::Status status = journal.scan(Table<ReceiptsJournalRecord>::on<&ReceiptsJournalRecord::RegistrationDateKey>, KeyText(from), KeyText(to),
            Direction::Forward, [&](const Read<ReceiptsJournalRecord>& read) {
              sums.add(read.key.trimmed().toLongLong(), read.record(), from, to);
              return true;
            });
  if (!readFinished(status, journal.archive(), ReceiptsSummaryReadPosition)) return std::nullopt;
  return sums.summary();
}

} // namespace zenfo
