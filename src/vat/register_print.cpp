/*
 * Gathers what a register print needs before its first page: the shared company record, year and
 * page length copied into one context, the month's text, and the sheet numbering read from the
 * window's fields.
 */
#include "vat/register_print.h"

#include "common/data_file_images.h"
#include "common/globals.h"

namespace zenfo {

RegisterContext RegisterContext::current() {
  RegisterContext context;
  context.company = {CompanyReadRecord.CompanyName, CompanyReadRecord.CompanyAddress, CompanyReadRecord.CompanyCity,
                     CompanyReadRecord.CompanyVatNumber};
  context.workYear = WorkYear;
  context.linesPerPage = LinesPerPage;
  return context;
}

QString monthText(int month) { return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0')); }

Outcome checkFirstSheet(bool numbered, const QString& firstSheet) {
  // QString::toInt answers 0 for text that is no number, so "abc" is refused just like "0"; "-3"
  // passes.
  if (numbered && firstSheet.toInt() == 0)
    return Outcome::refusal(QStringLiteral("Il numero di pagina iniziale non può essere zero"), QStringLiteral("Errore"));
  return Outcome::success();
}

SheetNumbering sheetNumbering(bool numbered, bool withYear, const QString& firstSheet, const QString& workYear) {
  return {numbered, numbered && withYear, firstSheet.toInt(), workYear};
}

} // namespace zenfo
