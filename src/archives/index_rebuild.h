// The index rebuild of the company-year in use, its company's asset file and the global files,
// one file after another through the engine's repair tools, then the chart of accounts copied
// record by record into a new file that takes the chart's place once it is complete.
#pragma once

#include "isam/isam.h"

#include <QString>

#include <cstdint>

#include <functional>
#include <string>
#include <string_view>

namespace zenfo {

// The name the repair tools are handed: the ".isd" disk file of `prefix` for the data directory,
// company and year in use.
QString rebuildFileName(std::string_view prefix);

// Whether a rebuild that answered `status` and `found` mended the file from its damaged pages
// keeping every record: in the full sequence also every record read.
[[nodiscard]] bool mendedWhole(isam::Status status, const isam::RebuildFindings& found, bool fullSequence);

// The line a file gets from its final status and, in the full sequence, the tools' closing
// message; `errors` rises by one for a failed status and by one more for a message that says
// the file was not read to its end. A file mended whole (mendedWhole) is "RIPARATO", named as it
// stands on the disk, with what was damaged, and no error.
QString rebuildLine(isam::Status status, const isam::RebuildFindings& found, const QString& fileName,
                    const std::string& message, bool fullSequence, int& errors);

// Closes the standing files, rebuilds every file of the sequence (the reduced one for "Vista")
// handing each line to `addLine`, copies the chart, tells the outcome in one box (the chart's
// failure box, when every file that failed failed as it did; the files it mended, and those it
// mended losing records, as such rather than as errors to rebuild again), reopens the standing
// files and writes the log entry. The number of failures. Every company is taken from the other
// workstations first (company_use.h): while one of them has a company open the rebuild is refused,
// saying which, rebuilds nothing and counts as one failure.
int runIndexRebuild(bool reduced, const std::function<void(const QString&)>& addLine);

// The chart of accounts of the company-year in use copied into "temppc", which then replaces it.
// The chart stays as it was when any step fails; each failure is shown as it happens, and its
// status left in IsamStatus.
void RebuildChartFile();
// The same, answering the status of the failure it showed, 0 when the chart was replaced.
isam::Status rebuildChart();

} // namespace zenfo
