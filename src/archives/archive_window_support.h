// What the archive windows share: telling the operator an operation's outcome, the hourglass
// over a long job, and the year list of a chosen company.
#pragma once

#include "archives/archive_outcome.h"
#include "common/hourglass.h"
#include "common/forms/form.h"

#include <cstdint>

namespace zenfo {

// The beep, the box and the focus of the outcome, then the window's closing when it says so.
void PresentOutcome(Form& window, const ArchiveOutcome& outcome);

// The hourglass while it lives.
// Fills the combo `yearList` of `window` with the opened years of the company named in the
// combo `companyList` (nothing happens while that is empty). The company is read by name into
// CompanyReadRecord, a failure reported at `position`. With `preselect` the entry of the
// current calendar year is selected when there is one; otherwise no entry is.
void ListArchiveYears(Form& window, const QString& companyList, const QString& yearList, int16_t position,
                      bool preselect);

// Fills a combo with `items` and leaves it without a choice, running no click of its own.
void FillWithoutChoice(Form& window, const QString& combo, const QStringList& items);

// The entries of a combo.
QStringList ComboItems(Form& window, const QString& combo);

} // namespace zenfo
