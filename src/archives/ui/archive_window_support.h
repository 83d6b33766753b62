// What the archive windows share: the hourglass over a long job, the year list of a chosen
// company; their outcomes are shown by presentOutcome.
#pragma once

#include "common/ui/forms/outcome_presenter.h"
#include "common/hourglass.h"
#include "common/ui/forms/form.h"

#include <cstdint>

namespace zenfo {

// The hourglass while it lives.
// Fills the combo `yearList` of `window` with the opened years of the company named in the
// combo `companyList` (nothing happens while that is empty). The company is read by name into
// CompanyReadRecord, a failure reported at `position`. With `preselect` the entry of the
// current calendar year is selected when there is one; otherwise no entry is.
void ListArchiveYears(Form& window, const QString& companyList, const QString& yearList, int16_t position,
                      bool preselect);

// Fills a combo with `items` and leaves it without a choice, running no click of its own.
void fillWithoutChoice(Form& window, const QString& combo, const QStringList& items);

// The entries of a combo.
QStringList comboItems(Form& window, const QString& combo);

} // namespace zenfo
