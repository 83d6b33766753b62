// The accounts, counters and year-status files of the company in use, which stay open from the
// company choice on, closed around the jobs that make or copy whole file sets and opened again
// afterwards, for the company and year in use.
#pragma once

namespace zenfo {

void closeYearFilesInUse();   // "pc" 655, "pr" 656, "ct" 657
void reopenYearFilesInUse();  // "pc" 770, "pr" 771, "ct" 772

} // namespace zenfo
