// The data files that the archive jobs move as one (common/file_replacement.h): a keyed file's
// disk files, a company's or a year's files, whether a company has another year.
#pragma once

#include "common/file_replacement.h"

#include <QString>
#include <QStringList>

namespace zenfo {

// The disk files of a logical data file that exist now (the ".ISD", ".ISF" and ".ISM" of its
// canonical name).
QStringList existingDiskFiles(const QString& logicalName);

// Every file of `dataPath` (not its folders) whose name begins with `prefix`, compared without
// regard to case: "2016AB" gives every file of company AB's year 2016, whatever made it.
QStringList filesNamedFrom(const QString& dataPath, const QString& prefix);

// Whether `code` has an accounting year other than `exceptYear`: a year-status file "ct" under
// any four-digit year.
bool companyHasOtherYear(const QString& dataPath, const QString& code, const QString& exceptYear);

} // namespace zenfo
