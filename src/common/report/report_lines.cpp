/*
 * Records a report's lines, page breaks and bold switches as a list of steps in call order; the
 * readers walk that list afresh on each call and keep nothing beside it.
 */
#include "common/report/report_lines.h"

namespace zenfo {

void ReportLines::PrintReportLine(const QString& text) { steps_.append({ReportStep::Kind::Line, text}); }

void ReportLines::newPage() { steps_.append({ReportStep::Kind::NewPage, {}}); }

void ReportLines::setBold(bool bold) {
  steps_.append({bold ? ReportStep::Kind::Bold : ReportStep::Kind::Regular, {}});
}

QStringList ReportLines::lineTexts() const {
  QStringList lines;
  for (const ReportStep& step : steps_)
    if (step.kind == ReportStep::Kind::Line) lines.append(step.text);
  return lines;
}

QList<QStringList> ReportLines::pages() const {
  // Starts with one page, so a report without steps still gives one empty page, and a break at the
  // very end leaves an empty last one.
  QList<QStringList> pages{QStringList()};
  for (const ReportStep& step : steps_) {
    if (step.kind == ReportStep::Kind::Line) pages.last().append(step.text);
    if (step.kind == ReportStep::Kind::NewPage) pages.append(QStringList());
  }
  return pages;
}

} // namespace zenfo
