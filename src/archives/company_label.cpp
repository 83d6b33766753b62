/*
 * Keeps the one hook that receives the company name, and skips the call while none is set.
 */
#include "archives/company_label.h"

#include "platform/seam.h"

namespace zenfo {

namespace {
Seam<CompanyLabelHook> labelHook;
}

CompanyLabelHook setCompanyLabelHook(CompanyLabelHook hook) {
  return labelHook.set(std::move(hook));
}

void showCompanyLabel(const QString& companyName) {
  if (labelHook) labelHook.get()(companyName);
}

} // namespace zenfo
