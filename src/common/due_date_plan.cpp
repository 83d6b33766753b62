#include "common/due_date_plan.h"

#include "common/dates.h"

#include <algorithm>

namespace zenfo {

namespace {

// "Agosto a fine mese" and "Agosto e Dicembre al 15 successivo".
constexpr int AugustAtMonthEnd = 1;
constexpr int AugustAndDecemberOn15 = 2;

struct WorkingMonth {
  int year;
  int month;

  void advance(int months = 1) {
    month += months;
    // At most one year is ever added at once, so one roll-over is enough.
    if (month > 12) {
      month -= 12;
      ++year;
    }
  }
};

bool followable(const PaymentTermsRecord& terms) {
  return terms.InstalmentCount >= 0 && terms.InstalmentCount <= MaxInstalments && terms.MonthsToFirstDue >= 0 &&
         terms.MonthsToFirstDue <= MaxPlannedMonthsToFirstDue;
}

bool isDayOfMonthRule(int dueDay) { return dueDay == 10 || dueDay == 15 || dueDay == 20; }

QString dateKey(int year, int month, int day) {
  const QChar zero(u'0');
  return QStringLiteral("%1%2%3").arg(year, 4, 10, zero).arg(month, 2, 10, zero).arg(day, 2, 10, zero);
}

// Equal shares cut down to the cent; the first takes what the cut leaves, so the sum is exact.
std::vector<Currency> instalmentAmounts(Currency total, int count) {
  const Currency share = instalmentShare(total, count);
  std::vector<Currency> amounts(std::size_t(count), share);
  amounts.front() += total - share * count;
  return amounts;
}

} // namespace

std::vector<PlannedDueDate> planDueDates(const PaymentTermsRecord& terms, Currency total,
                                         const QString& documentDate) {
  if (total.isZero() || terms.PaymentKind.isEmpty() || !followable(terms) || !isValidDateKey(documentDate))
    return {};
  // A credit note is settled at once, not by the instalments of the invoice terms.
  if (total.isNegative()) return {{documentDate, total, DirectRemittanceKind}};
  if (terms.InstalmentCount == 0) return {{documentDate, total, terms.PaymentKind}};

  WorkingMonth at{documentDate.left(4).toInt(), documentDate.mid(4, 2).toInt()};
  // The working day is carried from one instalment to the next and only cut to the month's
  // length where it is written: the 31st of January stays the 31st through a February.
  int workingDay = documentDate.mid(6, 2).toInt();
  at.advance(terms.MonthsToFirstDue);

  std::vector<PlannedDueDate> plan;
  for (const Currency amount : instalmentAmounts(total, terms.InstalmentCount)) {
    if (terms.SkipAugust == 1 && at.month == 8) at.month = 9;
    if (terms.DueDay == MonthEndDueDay) {
      workingDay = daysInMonth(at.year, at.month);
    } else if (isDayOfMonthRule(terms.DueDay)) {
      // A document day past the terms' day is already too late in this month.
      if (workingDay > terms.DueDay) at.advance();
      workingDay = terms.DueDay;
    }
    if (at.month == 8 && terms.AugustRule == AugustAtMonthEnd) workingDay = 31;
    if (terms.AugustRule == AugustAndDecemberOn15) {
      if (at.month == 8) {
        at.month = 9;
        workingDay = 15;
      }
      if (at.month == 12) {
        at.advance();
        workingDay = 15;
      }
    }
    plan.push_back({dateKey(at.year, at.month, std::min(workingDay, daysInMonth(at.year, at.month))), amount,
                    terms.PaymentKind});
    at.advance();
  }
  return plan;
}

} // namespace zenfo
