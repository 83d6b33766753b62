// Booking a year's depreciation and cancelling it: the plan rows a year selects over the asset
// file, the lines "&Visualizza" lists, and the flags "&Registra" writes. Booking makes no
// journal entry: the Booked mark of a plan row is what every window and print reads as
// depreciation done.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/asset_record.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

struct YearSelection {
  int year = 0;
  QString category;   // empty: every category; else compared whole, letter case aside
  QString assetClass; // the same for the class
  int16_t flag = 0;   // the Booked value looked for: 0 to book, 1 to cancel
};

// The year typed in the field: nothing for an empty field (the press does nothing); a year
// outside 1940 to 2100 refused with a beep and the focus in "text1".
struct YearCheck {
  std::optional<int> year;
  Outcome refusal; // done when there is nothing to refuse
};
YearCheck checkSelectionYear(const QString& typed);

// The indexes of the plan rows of `asset` the selection takes: none of a disposed asset or one
// outside the filters; of the others the rows of the year whose Booked is exactly the flag.
std::vector<int> selectedRows(const AssetRecord& asset, const YearSelection& selection);

// One line of the list: the description in 31 columns (cut at 30), the amount right-aligned in
// 14, every "&" doubled so the list shows it.
QString yearRowLine(const QString& description, Currency amount);

// Every line the selection gives over the asset file, in description and row order; none when the
// file could not be read whole (reported).
QStringList ListYearRows(const YearSelection& selection);

// Sets Booked to `newFlag` in every selected row, asset by asset through the locked rewrite:
// only those flags change in what the lock reads again. A failed rewrite ends the walk (the
// assets before it keep their flags) and comes back as Failed. `beforeRewrite` runs with each
// asset's key between the walk's read and the locked rewrite (tests stand another workstation
// or a failing disk there). A register that could not be read whole marks nothing (Failed,
// reported).
Outcome markYearRows(const YearSelection& selection, int16_t newFlag,
                     const std::function<void(const QString& key)>& beforeRewrite = {});

} // namespace zenfo
