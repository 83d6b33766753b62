/*
 * Tests whether a journal line's month falls in a period, or between January and its end, and
 * turns Month texts into numbers.
 */
#include "vat/vat_period.h"

namespace zenfo {

bool VatPeriod::holds(int lineMonth) const {
  switch (kind) {
    case VatPeriodKind::Monthly:
      return lineMonth != 0 && lineMonth == month;
    case VatPeriodKind::Quarterly:
      return lineMonth != 0 && quarterOfMonth(lineMonth) == quarter;
    case VatPeriodKind::Annual:
      return true;
  }
  return false;
}

bool VatPeriod::holdsUpToEnd(int lineMonth) const {
  switch (kind) {
    case VatPeriodKind::Monthly:
      return lineMonth != 0 && lineMonth <= month;
    case VatPeriodKind::Quarterly:
      // Quarter 2 ends at month 6, so months 1 to 6 pass.
      return lineMonth != 0 && lineMonth <= quarter * 3;
    case VatPeriodKind::Annual:
      return true;
  }
  return false;
}

int journalMonth(const QString& monthText) {
  // The digit checks matter because toInt() alone would read "+3" as 3.
  if (monthText.size() != 2 || !monthText[0].isDigit() || !monthText[1].isDigit()) return 0;
  const int month = monthText.toInt();
  return month >= 1 && month <= 12 ? month : 0;
}

// Integer division: month 3 gives 1, month 4 gives 2.
int quarterOfMonth(int month) { return (month - 1) / 3 + 1; }

} // namespace zenfo
