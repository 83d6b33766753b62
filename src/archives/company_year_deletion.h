// Deleting one accounting year of a company other than the one in use, and with its last year
// the company itself: its asset and party-default files go and its record of the companies file
// is freed, so that nothing of it reaches the next company that takes its code.
#pragma once

#include "common/forms/outcome.h"

#include <QString>
#include <QStringList>

namespace zenfo {

// The choice of the window before anything is read: a company and one of its listed years.
Outcome checkDeletionChoice(const QString& companyName, const QString& year, const QStringList& listedYears);

// The chosen company's code, read by name into CompanyReadRecord (a failure is reported at
// `position`). The company in use is refused as no choice at all: its files are open.
Outcome chooseCompanyForDeletion(const QString& companyName, int16_t position, QString& code);

// Every file of the year `year` of `code` goes, whatever made it (the keyed files, "BK.DAT", the
// activity log). When the company has no other year, every file of the company goes too and
// its record is freed. The files are moved out of the data directory first and deleted only
// when all of them have moved and the record is written: a failure is reported and leaves
// files and record as they were.
Outcome deleteCompanyYear(const QString& code, const QString& year);

} // namespace zenfo
