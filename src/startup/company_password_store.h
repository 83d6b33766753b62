// Reading the record of the company in use and writing a new stored password into it.
#pragma once

#include "common/records/company_records.h"
#include "common/records/table.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace zenfo {

// The record CompanyCode of "dataz" as the file holds it now, whatever another
// window has left in CompanyReadRecord, or the status of the failed read. Nothing is reported.
Read<CompanyRecord> readCompanyInUse();

// Rewrites the record CompanyCode of "dataz" from `record` with `stored` as its CompanyPassword.
// Only once the write has succeeded does CompanyReadRecord take the written record, so a later
// check within this run compares with the new password and a failed write leaves memory as the
// file is. The write is reported (operation 4, archive "dataz") at `position`. True when written.
[[nodiscard]] bool storeCompanyPassword(const CompanyRecord& record, const QString& stored, int16_t position);

// The same from CompanyReadRecord, which holds the company in use as the company choice left it.
void storeCompanyPassword(const QString& stored, int16_t position);

} // namespace zenfo
