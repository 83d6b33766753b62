// How a document's total falls due under a party's payment terms: the dates, the amounts and
// the payment kind, before anything is written. The due-date generator writes one DueDateRecord
// per planned due date; the plan itself touches no file and shows nothing.
#pragma once

#include "common/currency.h"
#include "common/records/coding_records.h"

#include <QString>
#include <vector>

namespace zenfo {

// The furthest first instalment the plan follows: one year after the document's month.
inline constexpr int MaxPlannedMonthsToFirstDue = 12;

struct PlannedDueDate {
  QString DueDate;     // yyyymmdd
  Currency DueAmount;  // negative for a credit note
  QString PaymentKind; // the terms' kind; "rd" for a credit note

  bool operator==(const PlannedDueDate&) const = default;
};

// The due dates of a document of `total` dated `documentDate` (yyyymmdd), in instalment order.
//
// Terms with instalments split the total into equal shares cut down to the cent, the first
// taking what the cut leaves over, so the amounts always add up to the total; every instalment
// is written even when its share is 0. "A vista" (no instalments) gives one due date on the
// document date, and so does a negative total (a credit note), for the whole amount and paid by
// direct remittance whatever the terms say.
//
// Nothing is planned for a total of 0 (a receivable of nothing), for terms without a payment
// kind (they only describe), for terms the payment-terms window could not have stored (more than
// four instalments, a first instalment more than a year away, negative counts) and for a
// document date that is not a real date.
std::vector<PlannedDueDate> planDueDates(const PaymentTermsRecord& terms, Currency total,
                                         const QString& documentDate);

} // namespace zenfo
