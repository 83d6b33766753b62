// Warnings that a registration falls into a period whose register was already printed in its
// final form. They never refuse anything: they beep, warn and let the operator go on. Each call
// reads its counter of "pr" afresh, so a definitive print made meanwhile on another workstation
// shows at once. A counter the file does not hold is reported and warns of nothing, and so does
// a text that is not a date. A counter whose read failed is reported and answers false: the
// caller stops what the warning guards, as the print state is not known.
#pragma once

#include <QString>

namespace zenfo {

// `date` as "dd/mm/yyyy". Warns when its key is not after the date key in the text of the counter
// "giornale" (the accounting journal printed up to that day).
[[nodiscard]] bool CheckJournalPrinted(const QString& date);

// Warns when the date's month is not after the month in the text of the counter "regia1" (the
// last month of the definitive purchase VAT register print), naming the printed month.
[[nodiscard]] bool CheckPurchaseRegisterPrinted(const QString& date);

} // namespace zenfo
