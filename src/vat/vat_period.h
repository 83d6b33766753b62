// The period a settlement, the VAT position or a balance override speaks of: a month, a quarter
// or the whole working year. Journal lines belong to it by their two-digit Month alone.
#pragma once

#include <QString>

namespace zenfo {

enum class VatPeriodKind { Monthly, Quarterly, Annual };

struct VatPeriod {
  VatPeriodKind kind = VatPeriodKind::Monthly;
  int month = 1;    // 1 to 12, what counts under Monthly
  int quarter = 1;  // 1 to 4, what counts under Quarterly

  static VatPeriod monthly(int month) { return {VatPeriodKind::Monthly, month, (month - 1) / 3 + 1}; }
  static VatPeriod quarterly(int quarter) { return {VatPeriodKind::Quarterly, quarter * 3 - 2, quarter}; }
  static VatPeriod annual() { return {VatPeriodKind::Annual, 12, 4}; }

  // Whether a line of `lineMonth` (1 to 12; 0 for a Month text that is none of "01" to "12")
  // belongs to the period. The whole year takes every line of the year's journal.
  bool holds(int lineMonth) const;
  // Whether it falls from January to the period's end: the purchases the ventilation spreads
  // the receipts over.
  bool holdsUpToEnd(int lineMonth) const;
};

// 1 to 12 for the Month texts "01" to "12", 0 for any other text.
int journalMonth(const QString& monthText);

// The month of the clock's date and the quarter that holds it, which the period windows select
// as they open.
int quarterOfMonth(int month);

} // namespace zenfo
