// Writing a new stored password into the record of the company in use.
#pragma once

#include <QString>
#include <cstdint>

namespace zenfo {

// Rewrites the record CompanyCode of "dataz" (CompanyFile) with `stored` as its CompanyPassword
// and every other field as CompanyReadRecord holds it; CompanyReadRecord then holds the new
// password too, so a later check within this run compares with it. The write is reported
// (operation 4, archive "dataz") at `position`; IsamStatus keeps its status.
void StoreCompanyPassword(const QString& stored, int16_t position);

} // namespace zenfo
