/*
 * Builds register pages as lists of lines, keeping a line count that decides the breaks and a
 * sheet number that goes into the headings. start must come before any printing, because lines are
 * appended to the last page.
 */
#include "vat/register_page.h"

#include "common/numbers.h"
#include "vat/register_columns.h"

namespace zenfo {

QString macronRule(int length) { return QString(length, QChar(0x00AF)); }
QString dashRule(int length) { return QString(length, u'-'); }

QString companyLine(const QString& name, const SheetNumbering& sheets, int sheet) {
  if (!sheets.numbered) return name;
  if (sheets.withYear) return leftColumn(name, 84) + sheets.year + u'/' + formatNumber(sheet, u"###");
  return leftColumn(name, 88) + u' ' + QString::number(sheet);
}

// The first sheet is read from heading_, since the parameter has been moved from; heading_ must
// stay declared before sheet_.
RegisterPages::RegisterPages(RegisterHeading heading, int linesPerPage)
    : heading_(std::move(heading)), linesPerPage_(linesPerPage), sheet_(heading_.sheets.first) {}

void RegisterPages::start() {
  newPage();
  printHeading(true);
}

void RegisterPages::print(const QString& line) {
  pages_.back() << line;
  ++count_;
}

void RegisterPages::printUncounted(const QString& line) { pages_.back() << line; }

void RegisterPages::breakIfFull() {
  // With 60 lines per page a count of 60 stays and 61 breaks.
  if (count_ <= linesPerPage_) return;
  printUncounted(macronRule(heading_.ruleLength));
  newPage();
  // Raised before the heading is printed, because the company line shows it.
  ++sheet_;
  printHeading(true);
}

void RegisterPages::startSummaryPage(ColumnHeadings columns) {
  newPage();
  ++sheet_;
  printHeading(false, columns == ColumnHeadings::Blank);
}

void RegisterPages::newPage() {
  pages_.emplace_back();
  count_ = 0;
}

void RegisterPages::printHeading(bool withColumnHeadings, bool blankForColumns) {
  // Heading lines go through print and so use up the page's room.
  for (int i = 0; i < heading_.blankTopLines; ++i) print(QString());
  print(macronRule(heading_.ruleLength));
  print(heading_.title);
  if (heading_.companyBlock) {
    print(companyLine(heading_.company.name, heading_.sheets, sheet_));
    print(heading_.company.address);
    print(heading_.company.city);
    print(QStringLiteral("P.IVA ") + heading_.company.vatNumber);
  } else {
    for (int i = 0; i < 4; ++i) print(QString());
  }
  print(macronRule(heading_.ruleLength));
  if (withColumnHeadings) {
    for (const QString& line : heading_.columnHeadings) print(line);
  } else if (blankForColumns) {
    print(QString());
  }
}

} // namespace zenfo
