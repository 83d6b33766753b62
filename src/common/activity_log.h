// The activity log of the company and year in use: archive failures, backups, restores, index
// rebuilds and asset deletions, for support to read. The program only ever appends to it.
#pragma once

#include "platform/enrolment.h"

#include <QString>
#include <QTime>

namespace zenfo {

// The entry AppendActivityLog writes; each logger sets it first.
inline QString ActivityLogLine;
ZENFO_ENROLLED(ActivityLogLine);

// DataPath + WorkYear + CompanyCode + "--.isx"; "--.isx" in the data directory itself before a
// company is chosen.
QString activityLogName();

// Appends one entry of four lines, each ended by CR LF: fifteen hyphens, TodayText and the time
// of day ("hh:mm:ss"), ActivityLogLine, fifteen hyphens. The entry goes out in one write, so
// workstations appending to one log at once do not interleave their lines. A log that cannot be
// opened or written loses the entry without a word.
void AppendActivityLog();

// Tests fix the time of day the entries carry; an invalid time goes back to the clock.
void setActivityLogTimeForTests(const QTime& time);

} // namespace zenfo
