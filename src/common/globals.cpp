#include "common/globals.h"

namespace zenfo {

namespace {
QDate fixedDate;
}

QDate CurrentDate() { return fixedDate.isValid() ? fixedDate : QDate::currentDate(); }

void SetCurrentDateForTests(const QDate& date) { fixedDate = date; }

} // namespace zenfo
