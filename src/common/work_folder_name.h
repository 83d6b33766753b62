// How a job's work folder is named (file_replacement.h makes them), told apart from any other
// folder of a data directory: it stands below everything that looks for one, so that the companies
// list can look into one without reaching the swaps that make and settle them.
#pragma once

#include <QString>

namespace zenfo {

// Whether `name` (a file name, no path) is a work folder's: ".lavoro-" and six letters or digits.
bool isWorkFolderName(const QString& name);

} // namespace zenfo
