// The control tables of ELENCO's tabs, kept apart from the window's handlers by tab.
#pragma once

#include "common/ui/forms/control_table.h"

namespace zenfo {

// "1) Dati contribuente": the cover fields on Picture1.
ControlTable coverControls();

// The items of the cover's lists.
QStringList commitmentItems();  // combo2
QStringList chargeItems();      // Combo601, the blank one first

} // namespace zenfo

namespace zenfo {

// The entry strips under the DF, FN and SE lists (tabs 7 to 9).
ControlTable entryControls();

} // namespace zenfo
