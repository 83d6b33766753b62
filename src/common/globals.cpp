#include "common/globals.h"

#include "platform/seam.h"

namespace zenfo {

namespace {
Seam<QDate> fixedDate;
}

QDate CurrentDate() { return fixedDate.get().isValid() ? fixedDate.get() : QDate::currentDate(); }

void SetCurrentDateForTests(const QDate& date) { fixedDate.set(date); }

} // namespace zenfo
