/*
 * Composes the printed lines of the due-date schedule and of one party's statement from values
 * already read, touching no archive itself. In both, a compose function hands a heading callback
 * and a rule to a ReportPager, which writes into the ReportLines returned, and feeds it the text
 * built by the line functions. A running Currency sum follows the loop and is printed after the
 * pager has finished. The column widths in the line functions, the heading texts and the rule
 * lengths depend on one another, so a change to one has to be carried to the others.
 */
#include "duedates/due_date_prints.h"

#include "common/report/report_pager.h"
#include "duedates/due_date_lines.h"

namespace zenfo {

namespace {

const QLatin1Char blank(' ');

QString pageNumberText(int page) { return QStringLiteral("Pag.  ") + QString::number(page); }

// The supplier gap is a parameter because the title serves two widths of paper rule: the schedule
// passes 40 and the statement 20. The customers' title ignores it and has a fixed gap. With a
// ten-character date, a gap of 40 gives 6 + 10 + 10 + 21 + 40 = 87 characters before "Pag.", which
// fits under the 100 macrons of the suppliers' schedule.
QString scheduleTitle(DueBook book, const QString& date, int page, int supplierGap) {
  return QStringLiteral("Data: ") + date + QString(10, blank) +
         (book == DueBook::Customers ? QStringLiteral("     SCADENZARIO CLIENTI           ") + QString(15, blank)
                                     : QStringLiteral("SCADENZARIO FORNITORI") + QString(supplierGap, blank)) +
         pageNumberText(page);
}

} // namespace

// Unpaid and Paid are exact complements, so a due date belongs to one of them and never to both;
// All leaves the switch and accepts everything.
bool dueScheduleListed(DueScheduleFilter filter, const DueDateRecord& due) {
  switch (filter) {
  case DueScheduleFilter::Unpaid: return due.isOpen();
  case DueScheduleFilter::Paid: return !due.isOpen();
  case DueScheduleFilter::All: break;
  }
  return true;
}

QString dueScheduleRule(DueBook book) { return QString(book == DueBook::Customers ? 92 : 100, QChar(0x00AF)); }

QStringList dueScheduleHeadingLines(DueBook book, const QString& date, const QString& companyName, int page) {
  const QString title = scheduleTitle(book, date, page, 40);
  const QString heading =
      book == DueBook::Customers
          ? QStringLiteral(" N. e data fatt.   Cliente                              Importo  Scadenza   Data pag.   Tipo")
          : QStringLiteral(
                "N. fatt.         Data fatt.  Fornitore                            Importo  Scadenza   Data pag.  Tipo");
  return {dueScheduleRule(book), title, companyName, dueScheduleRule(book), heading};
}

QString dueScheduleLine(DueBook book, const DueDateRecord& due, const QString& partyName) {
  const bool customers = book == DueBook::Customers;
  // The number column is the main difference between the books: 6 against 16 characters, so the
  // suppliers' columns up to the payment date stand ten places further right.
  QString line = customers ? dueColumn(dueCustomerNumber(due.InvoiceNumber), 6) : dueColumn(due.InvoiceNumber, 16);
  line += blank + dueColumn(dueShownDate(due.InvoiceDate), 10) + QString(2, blank) + dueColumn(partyName, 30);
  // An amount longer than 14 characters is not cut, so it pushes the dates and the kind after it
  // to the right.
  line += dueAmountColumn(due.DueAmount, 14) + QString(2, blank) + dueColumn(dueShownDate(due.DueDate), 10);
  line += blank + dueColumn(duePaymentShownDate(due.PaymentDate), 10) + QString(customers ? 3 : 2, blank) + due.PaymentKind;
  return line;
}

QString dueScheduleTotalLine(Currency total) {
  return QStringLiteral("Totale importo: ") + dueAmountColumn(total, 0);
}

// The filter is applied before both the printing and the sum, so the total covers exactly the
// lines listed. With no line listed, the heading and a total still come out.
ReportLines composeDueSchedule(DueBook book, DueScheduleFilter filter, const DuePrintHeading& heading,
                               const std::vector<DueScheduleRow>& rows) {
  ReportLines lines;
  ReportPager pager(lines, [&](int page) { return dueScheduleHeadingLines(book, heading.date, heading.companyName, page); },
                    dueScheduleRule(book));
  pager.begin();
  Currency total;
  for (const DueScheduleRow& row : rows) {
    if (!dueScheduleListed(filter, row.due)) continue;
    pager.printLine(dueScheduleLine(book, row.due, row.partyName));
    total += Currency::fromDouble(row.due.DueAmount);
  }
  pager.finish();
  pager.printUncountedLine(dueScheduleTotalLine(total));
  return lines;
}

QString dueStatementRule() { return QString(87, QChar(0x00AF)); }

QStringList dueStatementHeadingLines(DueBook book, const QString& date, const QString& companyName,
                                     const QString& partyName, int page) {
  const bool customers = book == DueBook::Customers;
  // From page 2 the gap is 20, so for suppliers "Pag." starts at column 68; the schedule's 40
  // would start it at column 88, beyond the 87 macrons of this rule.
  const QString title =
      page == 1 ? QStringLiteral("Data: ") + date + QString(10, blank) +
                      (customers ? QStringLiteral("CLIENTE: ") : QStringLiteral("Fornitore: ")) + partyName
                : scheduleTitle(book, date, page, 20);
  const QString heading =
      customers ? QStringLiteral("N. e data fatt.             Dare         Avere  Scadenza    Data pag.    Tipo")
                : QStringLiteral(
                      "N. fatt.         Data fatt.           Dare         Avere  Scadenza    Data pag.    Tipo");
  return {dueStatementRule(), title, companyName, dueStatementRule(), heading};
}

QStringList dueStatementLines(DueBook book, const DueDateRecord& due) {
  const QString number = book == DueBook::Customers ? dueColumn(dueCustomerNumber(due.InvoiceNumber), 6)
                                                    : dueColumn(due.InvoiceNumber, 16);
  const QString document = number + blank + dueColumn(dueShownDate(due.InvoiceDate), 10) + blank;
  const QString dates = QString(2, blank) + dueColumn(dueShownDate(due.DueDate), 10) + QString(2, blank) +
                        dueColumn(duePaymentShownDate(due.PaymentDate), 10) + QString(3, blank) + due.PaymentKind;
  // The amount and the blanks are both 14 wide, so swapping their order moves the figure from
  // "Dare" to "Avere" without shifting the dates. For a customer, "Dare" fills columns 19 to 32
  // and "Avere" 33 to 46, where the heading's words end.
  const QString amount = dueAmountColumn(due.DueAmount, 14);
  const QString none(14, blank);
  QStringList lines{document + amount + none + dates};
  if (!due.isOpen()) lines << document + none + amount + dates;
  return lines;
}

QString dueStatementBalanceLine(Currency balance) {
  return !balance.isNegative() ? QStringLiteral("Totale a debito: ") + dueAmountColumn(balance, 0)
                      : QStringLiteral("Totale a credito: ") + dueAmountColumn(-balance, 0);
}

ReportLines composeDueStatement(DueBook book, const DuePrintHeading& heading, const QString& partyName,
                                const std::vector<DueDateRecord>& dues) {
  ReportLines lines;
  ReportPager pager(
      lines, [&](int page) { return dueStatementHeadingLines(book, heading.date, heading.companyName, partyName, page); },
      dueStatementRule());
  pager.begin();
  Currency open;
  for (const DueDateRecord& due : dues) {
    // The lines of one due date go out without a page check, which is made once after them, so
    // that a paid due date's two lines stay together.
    for (const QString& line : dueStatementLines(book, due)) pager.printLineWithoutCheck(line);
    // A paid due date appears under both columns and cancels itself, so only open ones count: an
    // open 100 and a paid 50 print three lines and a balance of 100.
    if (due.isOpen()) open += Currency::fromDouble(due.DueAmount);
    pager.checkPage();
  }
  pager.finish();
  pager.printUncountedLine(dueStatementBalanceLine(open));
  return lines;
}

} // namespace zenfo
