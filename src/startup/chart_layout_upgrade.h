// Converting a company-year's chart of accounts "pc" from the 26-field layout of data versions
// before 9 (OldAccountRecord) to the current 41-field layout (AccountRecord).
//
// The converted chart is built whole under a scratch name beside it and only then moved into
// the place of the old one (replaceDataFile): whatever fails, the year keeps either its old
// chart untouched or the complete new one, never a mixture, and a failure leaves it to be
// converted at the next company choice. The layout is read from the file itself, so a chart
// that has the current layout already is never converted again.
#pragma once

#include <QString>

namespace zenfo {

enum class ChartUpgradeOutcome {
  Converted,      // the year's chart now holds every account in the current layout
  AlreadyCurrent, // the chart had the current layout: nothing was done
  Failed,         // nothing was replaced; the operator was told why
};

// The scratch file: DataPath + WorkYear + CompanyCode + "tempPC". One per company-year, so
// workstations converting different companies at the same time never share it.
QString chartUpgradeScratchFile();

// Converts the chart of DataPath, WorkYear and CompanyCode, which must not be open in this
// program. Every account keeps its key; fields 1 to 19 and 26 are carried over, the six
// numbers 20 to 25 become 0 and the fields the old layout lacked start empty. A year without a
// chart gets an empty one of the current layout. The opens and each insert are reported
// (archive "pc", position 9999); a conversion that cannot complete shows why, titled
// "Errore (aggiorna pc)". The hourglass shows meanwhile.
ChartUpgradeOutcome UpgradeChartLayout();

} // namespace zenfo
