/*
 * Adds journal amounts into one total per VAT row, hands that row's description back as the line's
 * note, and builds the labels of the summary rows.
 */
#include "vat/register_walk.h"

#include "common/data_file_images.h"
#include "common/records/account_record.h"
#include "common/working_context.h"
#include "vat/register_columns.h"

namespace zenfo {

QString RegisterRowSums::add(const QString& code, Currency taxable, Currency vat) {
  if (code.isEmpty()) return {};
  if (const std::optional<int> row = codes_.rowOf(code)) {
    totals_[size_t(*row)].taxable += taxable;
    totals_[size_t(*row)].vat += vat;
    return codes_.row(*row).description;
  }
  if (!unknownCodes_.contains(code)) {
    unknownCodes_ << code;
    if (onUnknownCode) onUnknownCode(code);
  }
  return {};
}

QString rateRowLabel(const VatRow& row) { return leftColumn(rateText(row.rate), 4) + QString(13, u' '); }

QString summaryRowLabel(const VatRow& row) {
  // Both labels are 17 wide (4 + 13 for a rate), so the amounts printed after them line up.
  return row.rate != 0 ? rateRowLabel(row) : leftColumn(row.description, 17);
}

} // namespace zenfo
