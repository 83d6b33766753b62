// Changing the name, address, city and VAT number of the company in use, the name kept unique.
#pragma once

#include "common/forms/outcome.h"
#include "common/records/company_records.h"

#include <QString>

namespace zenfo {

struct CompanyDataInput {
  QString name;  // "text1"
  QString address;
  QString city;
  QString vatNumber;
};

// The company in use read by CompanyCode into CompanyReadRecord (a failure is reported); the
// record as the window opens with it.
CompanyRecord loadCompanyData();

// What the window shows of a company record.
CompanyDataInput companyDataFor(const CompanyRecord& company);

// Checks and rewrites the record of the company in use, keeping from `asOpened` what the window
// does not show (the slot flags, the password). Once it is written the company in use shows the
// new data everywhere: CompanyReadRecord, the working context's company globals and the main
// window's label. A failed rewrite is reported and changes nothing in memory.
Outcome saveCompanyData(const CompanyDataInput& input, const CompanyRecord& asOpened);

} // namespace zenfo
