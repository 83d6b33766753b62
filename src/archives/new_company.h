// Registering a new company: a free record of the companies file takes the typed data and the
// company gets the whole file set of its first accounting year, seeded, and its asset file. The
// company in use stays selected.
#pragma once

#include "common/forms/outcome.h"
#include "archives/staged_files.h"

#include <QString>

#include <vector>

namespace zenfo {

// The number a year field's text reads as: its leading digits, 0 for none.
int yearFieldValue(const QString& text);
// The year field's own rule as it is left: 0 passes (the creation refuses it later).
bool isYearFieldAcceptable(const QString& text);

struct NewCompanyInput {
  QString year;  // "text5", digits as typed
  QString name;  // "text1"
  QString address;
  QString city;
  QString vatNumber;
};

// The files of a new company in the order they are made, with the positions their failures are
// reported at; a copy of a company reports its files at the same positions.
const std::vector<FilePositions>& newCompanyFilePositions();

// The creation, from the checks of the typed values to the company in use read back. The
// company's files are made in a work folder and moved into place complete, then the company
// record is written: a failure on the way is reported and leaves neither files nor record.
// Closes and reopens the accounts, counters and year-status files of the company in use.
Outcome createNewCompany(const NewCompanyInput& input);

} // namespace zenfo
