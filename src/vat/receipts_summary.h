// The receipts VAT of a range of registration dates summed by rate, as RIEPCORR shows it: one
// row per rate text as stored, in the order the rates are first met in registration order, and
// the grand total. Amounts outside VAT stay out.
#pragma once

#include "common/currency.h"
#include "common/records/journal_records.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

struct ReceiptsRateRow {
  QString rateText;  // as stored (" 22"): two forms of one rate are two rows
  Currency taxable;
  Currency vat;
  Currency total;  // taxable plus VAT
};

struct ReceiptsSummary {
  std::vector<ReceiptsRateRow> rows;
  Currency grandTotal;
};

// `lines` in registration (primary-key) order; `from` and `to` are yyyymmdd, both included.
ReceiptsSummary summariseReceipts(const std::vector<ReceiptsJournalRecord>& lines, const QString& from, const QString& to);

// The summary over the receipts journal: the range read by the date index, the lines put back in
// registration order. A journal that is closed is opened for it and closed again; one that is
// open is left open. None when the journal could not be read whole (reported).
[[nodiscard]] std::optional<ReceiptsSummary> summariseReceiptsJournal(const QString& from, const QString& to);

} // namespace zenfo
