// Opening the accounting year after the working year for the company in use: the year's whole
// file set, its year-status, VAT-balance and counter records, and the chart of accounts and the
// bank accounts carried over from the year in use (balances zero). The working year stays.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

// "2016" -> "2017", always four digits.
QString nextYearText(const QString& workYear);

// Makes `nextYear` for the company in use. A year whose "ct" exists is refused with "Archivi già
// aperti". The files are made in a work folder and moved into place whole, the "ct" last: a
// failure is reported and leaves no file of the new year behind. The window closes on every
// way out.
Outcome OpenNextYear(const QString& nextYear);

} // namespace zenfo
