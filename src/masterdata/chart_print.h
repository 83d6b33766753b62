// The printed chart of accounts: the mastri and conti of the company and year in use, each conto
// with the total its lines post in the three VAT journals of the year, in alphabetical order or
// by mastro (the revenue mastri first, then the cost mastri, each followed by its conti).
// Customers and suppliers are never printed.
//
// This is the model of every report that counts its lines. The steps a report follows:
//   1. the heading composed once (the clock's date, the company's name, the rules and the
//      column heading), only the page number recomposed at each page;
//   2. a ReportPager over a ReportLines: begin() writes the heading, printLine() a counted line
//      followed by the page check, printLineWithoutCheck() a counted line that breaks no page,
//      printUncountedLine() a line the counter ignores; a page ends with the closing rule when
//      the counter passes LinesPerPage and the next starts with the heading;
//   3. finish() writes the last closing rule and the lines go back to the window, which prints
//      them with printReportLines (the preview or the printer, as its "Anteprima di stampa" box
//      says) with the parameters' settings.
// The lines themselves are plain functions of their values, so their columns are tested
// without printing.
#pragma once

#include "common/currency.h"
#include "common/report/report_lines.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zenfo {

enum class ChartPrintOrder { Alphabetical, ByMastro };

// 95 macrons (U+00AF): the rule above and below the heading and at the end of every page.
QString chartRuleLine();

// The five heading lines: rule, "Data: dd/mm/yyyy" with "PIANO DEI CONTI" from column 43 and
// "Pag. " from column 89 followed by the page number with one leading blank, the company's
// name, rule, column heading.
QStringList chartHeadingLines(const QString& date, const QString& companyName, int page);

// Alphabetical order: a mastro is "*" and its name; a conto a blank, its name padded to 30
// characters and its total right-aligned in the 20 columns 32 to 51.
QString alphabeticalMastroLine(const QString& name);
QString alphabeticalContoLine(const QString& name, Currency total);

// By mastro: a mastro is its name from column 1; a conto a blank, its name and a blank padded to
// 32 characters, then its total right-aligned in the 20 columns 33 to 52.
QString byMastroMastroLine(const QString& name);
QString byMastroContoLine(const QString& name, Currency total);

// The printed chart of "pc". ExchangeCode is left holding the last conto's key. None when the
// chart or a journal could not be read whole (reported).
[[nodiscard]] std::optional<ReportLines> composeChartOfAccounts(ChartPrintOrder order);

} // namespace zenfo
