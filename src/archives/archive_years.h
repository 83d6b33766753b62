// The opened accounting years of a company as the archive windows list them: the years 1990 to
// 2030 whose year-status file "ct" opens.
#pragma once

#include <QString>
#include <QStringList>

namespace zenfo {

// In ascending order, four digits each. Nothing is reported.
QStringList openedArchiveYears(const QString& companyCode);

} // namespace zenfo
