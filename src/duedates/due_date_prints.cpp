#include "duedates/due_date_prints.h"

#include "common/dates.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/report/report_pager.h"
#include "common/report/report_printer.h"
#include "duedates/due_date_lines.h"

namespace zenfo {

namespace {

const QLatin1Char blank(' ');

QString pageNumberText(int page) { return QStringLiteral("Pag.  ") + QString::number(page); }

} // namespace

bool dueScheduleListed(DueScheduleFilter filter, const DueDateRecord& due) {
  switch (filter) {
  case DueScheduleFilter::Unpaid: return due.PaymentDate.isEmpty();
  case DueScheduleFilter::Paid: return !due.PaymentDate.isEmpty();
  case DueScheduleFilter::All: break;
  }
  return true;
}

QString dueScheduleRule(DueBook book) { return QString(book == DueBook::Customers ? 92 : 100, QChar(0x00AF)); }

QStringList dueScheduleHeadingLines(DueBook book, const QString& date, const QString& companyName, int page) {
  const bool customers = book == DueBook::Customers;
  const QString title = QStringLiteral("Data: ") + date + QString(10, blank) +
                        (customers ? QStringLiteral("     SCADENZARIO CLIENTI           ") + QString(15, blank)
                                   : QStringLiteral("SCADENZARIO FORNITORI") + QString(40, blank)) +
                        pageNumberText(page);
  const QString heading =
      customers
          ? QStringLiteral(" N. e data fatt.   Cliente                              Importo  Scadenza   Data pag.   Tipo")
          : QStringLiteral(
                "N. fatt.         Data fatt.  Fornitore                            Importo  Scadenza   Data pag.  Tipo");
  return {dueScheduleRule(book), title, companyName, dueScheduleRule(book), heading};
}

QString dueScheduleLine(DueBook book, const DueDateRecord& due, const QString& partyName) {
  const bool customers = book == DueBook::Customers;
  QString line = customers ? dueColumn(dueCustomerNumber(due.InvoiceNumber), 6) : dueColumn(due.InvoiceNumber, 16);
  line += blank + dueColumn(dueShownDate(due.InvoiceDate), 10) + QString(2, blank) + dueColumn(partyName, 30);
  line += dueAmountColumn(due.DueAmount, 14) + QString(2, blank) + dueColumn(dueShownDate(due.DueDate), 10);
  line += blank + dueColumn(dueShownDate(due.PaymentDate), 10) + QString(customers ? 3 : 2, blank) + due.PaymentKind;
  return line;
}

QString dueScheduleTotalLine(double total) {
  return QStringLiteral("Totale importo: ") + dueAmountColumn(total, 0);
}

void printDueSchedule(DueBook book, DueScheduleFilter filter, const QString& startDate, const QString& endDate,
                      bool preview) {
  const QString date = currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  const QString companyName = CompanyReadRecord.CompanyName;
  ReportPrinter printer;
  ReportPager pager(printer, [&](int page) { return dueScheduleHeadingLines(book, date, companyName, page); },
                    dueScheduleRule(book));
  printer.StartReport(preview);
  pager.begin();
  double total = 0;
  // The range read stops at the end key; the lines and pages are those of a walk of the whole
  // index that passes over the later due dates.
  walkDueDates(book, DateToKey(startDate), DateToKey(endDate),
               [&](const Read<DueDateRecord>& read, const QString& name) {
                 if (dueScheduleListed(filter, read.record)) {
                   pager.printLine(dueScheduleLine(book, read.record, name));
                   total += read.record.DueAmount;
                 }
                 return true;
               });
  pager.finish();
  pager.printUncountedLine(dueScheduleTotalLine(total));
  printer.EndReport();
}

} // namespace zenfo
