/*
 * Counts the lines a report sends to its sink and breaks the page once the count exceeds the
 * limit. begin comes first, then the lines, then finish; the heading function is called again for
 * each page.
 */
#include "common/report/report_pager.h"

#include "common/globals.h"
#include "common/report/report_lines.h"

namespace zenfo {

// The sink is held by reference and must outlive the pager. The global limit is read here once, so
// a later change does not reach a running report.
ReportPager::ReportPager(ReportLineSink& printer, Heading heading, QString closingLine,
                         int linesPerPage)
    : printer_(printer),
      heading_(std::move(heading)),
      closingLine_(std::move(closingLine)),
      linesPerPage_(linesPerPage < 0 ? LinesPerPage : linesPerPage) {}

void ReportPager::begin(int countedLines) {
  pageNumber_ = 1;
  printHeading();
  // Must follow printHeading, which sets the counter to the heading's own length.
  if (countedLines >= 0) lineCount_ = countedLines;
}

void ReportPager::printHeading() {
  const QStringList lines = heading_ ? heading_(pageNumber_) : QStringList();
  for (const QString& line : lines) printer_.PrintReportLine(line);
  lineCount_ = lines.size();
}

void ReportPager::printLine(const QString& text) {
  printLineWithoutCheck(text);
  checkPage();
}

void ReportPager::printLineWithoutCheck(const QString& text) {
  printer_.PrintReportLine(text);
  ++lineCount_;
}

void ReportPager::printUncountedLine(const QString& text) { printer_.PrintReportLine(text); }

void ReportPager::checkPage() {
  // The limit itself is still allowed: with 60, the break comes at the 61st counted line, and the
  // closing line goes below that one uncounted.
  if (lineCount_ <= linesPerPage_) return;
  printer_.PrintReportLine(closingLine_);
  printer_.newPage();
  ++pageNumber_;
  printHeading();
}

void ReportPager::finish() { printer_.PrintReportLine(closingLine_); }

} // namespace zenfo
