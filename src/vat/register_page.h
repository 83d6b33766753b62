// The pages of a VAT register as plain data: lines of fixed-pitch text, page by page, with the
// register's heading at the top of each and its own line count. The window hands the pages to
// the printer (register_printout.h); the tests read them as they are.
//
// A page's heading: the blank lines asked for at the top, the long rule, the title, the four
// company lines (empty lines when the company heading is off, so the heading keeps its height),
// the long rule and the column headings. The count starts each page at the heading's lines and
// the register breaks the page after the record that takes it past the lines of a page.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {

using RegisterPageList = std::vector<QStringList>;

// The rules of the registers: the macron (¯, code 175 of Windows-1252) and the dash.
QString macronRule(int length);
QString dashRule(int length);

struct RegisterCompany {
  QString name;
  QString address;
  QString city;
  QString vatNumber;
};

struct SheetNumbering {
  bool numbered = false;  // the sheet number at the end of the company line
  bool withYear = false;  // as year/number
  int first = 0;
  QString year;
};

// The company line of sheet `sheet`: the name alone; with sheet numbers the name padded to 88
// and the number after a blank (its digits from column 90); as year/number the name padded to 84
// then year, "/" and the number. A longer name pushes the number along rather than being cut.
QString companyLine(const QString& name, const SheetNumbering& sheets, int sheet);

struct RegisterHeading {
  int blankTopLines = 0;
  int ruleLength = 97;
  QString title;
  bool companyBlock = true;
  RegisterCompany company;
  SheetNumbering sheets;
  QStringList columnHeadings;
};

class RegisterPages {
 public:
  RegisterPages(RegisterHeading heading, int linesPerPage);

  // The first page's heading.
  void start();
  // A line, counted.
  void print(const QString& line);
  // A line the count leaves out.
  void printUncounted(const QString& line);
  // The break after a record: when the count is past the page's lines, the long rule, a new
  // page (the next sheet) and its heading.
  void breakIfFull();
  // A page of its own for what follows (a summary), without the closing rule: the heading down to
  // the second long rule, then one empty line in place of the column headings when asked.
  enum class ColumnHeadings { Blank, Left };
  void startSummaryPage(ColumnHeadings columns = ColumnHeadings::Blank);

  int lineCount() const { return count_; }
  int linesPerPage() const { return linesPerPage_; }
  int sheet() const { return sheet_; }
  const RegisterPageList& pages() const { return pages_; }
  RegisterPageList takePages() { return std::move(pages_); }

 private:
  void newPage();
  void printHeading(bool withColumnHeadings, bool blankForColumns = false);

  RegisterHeading heading_;
  int linesPerPage_;
  int sheet_;
  int count_ = 0;
  RegisterPageList pages_;
};

} // namespace zenfo
