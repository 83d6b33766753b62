// The due-date schedule printed over a range of due dates, for the customers' book or the
// suppliers', with every due date, only the open ones or only the paid ones. One line per due
// date in due-date order, the pages counted as every counted report's (chart_print.h), and the
// total of the amounts listed at the end. Composed from plain values: what a print reads of the
// working company and its books is read in due_date_print_run.h.
#pragma once

#include "common/currency.h"
#include "common/records/due_date_record.h"
#include "common/report/report_lines.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {

enum class DueScheduleFilter { All, Unpaid, Paid };

// What the headings of a schedule or a statement carry besides the page: the print date
// ("dd/mm/yyyy") and the company's name.
struct DuePrintHeading {
  QString date;
  QString companyName;
};

// A due date read for a schedule, with its party's name (blank for a party not in the chart).
struct DueScheduleRow {
  DueDateRecord due;
  QString partyName;
};

// Whether a due date belongs to the filter: open as DueDateRecord::isOpen reads it.
bool dueScheduleListed(DueScheduleFilter filter, const DueDateRecord& due);

// The rule: 92 macrons (U+00AF) for customers, 100 for suppliers.
QString dueScheduleRule(DueBook book);

// Rule, "Data: " with the print date, the title and "Pag. " with the page number after two
// blanks, the company's name, rule, column heading.
QStringList dueScheduleHeadingLines(DueBook book, const QString& date, const QString& companyName, int page);

// A customer's line: the number without leading zeros (6), the invoice date, the name (30), the
// amount (14), the due date, the payment date (ten blanks while open) and the kind. A supplier's:
// the number as typed (16), then the same columns. Texts are cut to their columns; the amount
// never is.
QString dueScheduleLine(DueBook book, const DueDateRecord& due, const QString& partyName);

// "Totale importo: " and the total with no blanks before it.
QString dueScheduleTotalLine(Currency total);

// The schedule of `book` over `rows`, the due dates of its range in due-date order: those the
// filter lists, then their total.
ReportLines composeDueSchedule(DueBook book, DueScheduleFilter filter, const DuePrintHeading& heading,
                               const std::vector<DueScheduleRow>& rows);

// One party's statement over the same range: a debit and credit layout in which an open due
// date is one line under "Dare" and a paid one two lines, under "Dare" then "Avere", closing with
// the open balance.

// 87 macrons (U+00AF).
QString dueStatementRule();

// Page 1 names the party ("CLIENTE: " or "Fornitore: "); the later pages carry the schedule's
// title and the page number after two blanks.
QStringList dueStatementHeadingLines(DueBook book, const QString& date, const QString& companyName,
                                     const QString& partyName, int page);

// The line of a due date, and for a paid one the second line with the amount under "Avere".
QStringList dueStatementLines(DueBook book, const DueDateRecord& due);

// "Totale a debito: " with a balance of zero or more, else "Totale a credito: " with its
// absolute value.
QString dueStatementBalanceLine(Currency balance);

// The statement of the party named `partyName` over `dues`, its due dates of the range in
// due-date order (none for a name not in the chart: the heading, the rule and a zero balance).
ReportLines composeDueStatement(DueBook book, const DuePrintHeading& heading, const QString& partyName,
                                const std::vector<DueDateRecord>& dues);

} // namespace zenfo
