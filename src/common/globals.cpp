/*
 * Gives today's date from the system clock unless a valid fixed date has been set.
 */
#include "common/globals.h"

#include "platform/seam.h"

namespace zenfo {

namespace {
Seam<QDate> fixedDate;
}

QDate currentDate() { return fixedDate.get().isValid() ? fixedDate.get() : QDate::currentDate(); }

void setCurrentDateForTests(const QDate& date) { fixedDate.set(date); }

} // namespace zenfo
