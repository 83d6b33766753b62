// The page bookkeeping of a report that counts its lines: a heading at the top of every page
// (composed again with each page number), a line counter that includes the heading, and the
// page break when the counter passes LinesPerPage: the closing line, a new page, the page
// number raised by one, the heading again and the counter set back to the heading's lines.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zenfo {

class ReportLineSink;

class ReportPager {
 public:
  using Heading = std::function<QStringList(int pageNumber)>;

  // linesPerPage < 0 takes the LinesPerPage global.
  ReportPager(ReportLineSink& printer, Heading heading, QString closingLine, int linesPerPage = -1);

  // Page 1's heading; the counter starts at its number of lines, or at `countedLines` for a
  // first heading that carries lines the page count leaves out (a company's address block).
  void begin(int countedLines = -1);
  // A counted line followed by the page check.
  void printLine(const QString& text);
  // A counted line without the check (a report checks only after its record lines).
  void printLineWithoutCheck(const QString& text);
  // A line the counter ignores.
  void printUncountedLine(const QString& text);
  // The page break when the counter has passed the page's lines.
  void checkPage();
  // The closing line of the last page.
  void finish();

  int pageNumber() const { return pageNumber_; }
  int lineCount() const { return lineCount_; }

 private:
  void printHeading();

  ReportLineSink& printer_;
  Heading heading_;
  QString closingLine_;
  int linesPerPage_;
  int pageNumber_ = 1;
  int lineCount_ = 0;
};

} // namespace zenfo
