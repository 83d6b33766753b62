#include "archives/company_label.h"

namespace zenfo {

namespace {
CompanyLabelHook labelHook;
}

CompanyLabelHook SetCompanyLabelHook(CompanyLabelHook hook) {
  CompanyLabelHook previous = std::move(labelHook);
  labelHook = std::move(hook);
  return previous;
}

void ShowCompanyLabel(const QString& companyName) {
  if (labelHook) labelHook(companyName);
}

} // namespace zenfo
