// Carrying the previous year's open due dates into the working year, once.
//
// The copy is one unit over the working year's "sd", "sf", the counters "pr" and the year's
// "ct": every open due date of both books arrives under the working year's next numbers and the
// year is marked carried ("n"), or nothing of it is written. A number already taken in the
// working year steps on to the next one instead of ending the copy. Both counters are locked
// before the unit begins and held until it ends. A previous-year book that exists but cannot
// be read, or any write that fails, is reported at its position and leaves everything as it
// was, so the carry-over can be made again.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

namespace zenfo {

// The previous year of the working year, as four digits.
QString previousWorkYear();

// "Archivi anno precedente non presenti" when the previous year's files are not there,
// "Operazione già effettuata" when the year is marked already; otherwise the copy. Needs "pr"
// and "ct" open in the working context.
Outcome copyOpenDueDatesForward();

} // namespace zenfo
