// What every VAT register print shares: where it prints (the company, the year, the page
// length), the month as its two-digit text, and the refusal of sheet numbering from sheet 0.
#pragma once

#include "common/forms/outcome.h"
#include "vat/register_page.h"

#include <QString>

namespace zenfo {

struct RegisterContext {
  RegisterCompany company;
  QString workYear;
  int linesPerPage = 65;

  // The chosen company, the working year and the parameters' lines per page.
  static RegisterContext current();
};

// "01" to "12".
QString monthText(int month);

// Sheet numbering asked for from sheet 0, or with no first sheet: "Il numero di pagina iniziale
// non può essere zero". Done otherwise.
Outcome checkFirstSheet(bool numbered, const QString& firstSheet);

// The sheet numbering the window's boxes ask for: the year form only with the numbering.
SheetNumbering sheetNumbering(bool numbered, bool withYear, const QString& firstSheet, const QString& workYear);

} // namespace zenfo
