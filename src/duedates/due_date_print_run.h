// The due-date schedule and a party's statement as the print window asks for them: the working
// company's name, today's date and the book's due dates over the range read here, under the
// hourglass and the progress "Stampa scadenzario", one step for each due date read; then composed
// from those values (due_date_prints.h).
#pragma once

#include "duedates/due_date_prints.h"

#include <optional>

namespace zenfo {

// The schedule of `book` for the due dates from `startDate` to `endDate` ("dd/mm/yyyy", both
// included). Nothing when the operator cancelled (a cancelled print goes nowhere) or when the
// book could not be read to the end (reported).
[[nodiscard]]
std::optional<ReportLines> dueScheduleReport(DueBook book, DueScheduleFilter filter, const QString& startDate,
                                             const QString& endDate);

// The statement of the party named `partyName` from `book` over the same range, read as the
// schedule is. A name not in the chart gives the heading, the rule and a zero balance; an empty
// name gives nothing to print, as does a party that could not be read, a cancelled reading or a
// book not read to the end.
[[nodiscard]]
std::optional<ReportLines> dueStatementReport(DueBook book, const QString& partyName, const QString& startDate,
                                              const QString& endDate);

} // namespace zenfo
