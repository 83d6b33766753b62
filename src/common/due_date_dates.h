// How the lists, cards and prints of every folder show a due date's stored dates.
#pragma once

#include <QString>

namespace zenfo {

// "dd/mm/yyyy" of a stored yyyymmdd date; empty for an empty one or one of blanks.
QString dueShownDate(const QString& key);
// The payment date as the cards, the schedules, the statements and the change list show it:
// dueShownDate, and empty as well when its day is 0 ("00000000", "20160300"), which no payment
// was made on. The day is the number its leading digits form, after any blanks: "2016031a" is
// day 1 and shows, "201603a1" is day 0 and shows empty.
QString duePaymentShownDate(const QString& key);

} // namespace zenfo
