#include "archives/company_label.h"

#include "platform/seam.h"

namespace zenfo {

namespace {
Seam<CompanyLabelHook> labelHook;
}

CompanyLabelHook SetCompanyLabelHook(CompanyLabelHook hook) {
  return labelHook.set(std::move(hook));
}

void ShowCompanyLabel(const QString& companyName) {
  if (labelHook) labelHook.get()(companyName);
}

} // namespace zenfo
