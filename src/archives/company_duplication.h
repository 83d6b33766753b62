// Duplicating the company in use for the working year: a free record of the companies file takes
// the typed name (and nothing else of the company in use), and the year's files and the
// company's asset file are copied under the new code.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

// The name the window proposes: "COPIA " and the company in use's name, cut to 40 characters.
QString duplicateNamePreset(const QString& companyName);

// The check that comes before the operator's confirmation: an empty name (blanks are a name).
Outcome checkDuplicateName(const QString& name);

// The duplication after the confirmation. The files are copied through the engine into a work
// folder and moved into place whole; then the company record is written. A failure is reported
// and leaves neither files nor record. A file the company in use does not have (bank or asset
// files never opened) is passed over: the duplicate gets it on first use. Closes and reopens the
// accounts, counters and year-status files of the company in use; CompanyReadRecord holds the
// company in use again on every way out.
Outcome duplicateCompany(const QString& name);

} // namespace zenfo
