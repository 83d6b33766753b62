#include "support/working_context.h"

#include "common/file_set.h"
#include "common/working_context.h"
#include "isam/isam.h"
#include "platform/seam.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace zenfo::test {

WorkingContextGuard::WorkingContextGuard() {
  // The working context (its files among them), every global the windows and rules share and
  // every seam enrol themselves: one snapshot holds them all.
  restores_.push_back([seams = std::make_shared<SeamSnapshot>()] { seams->restore(); });
  restores_.push_back([password = dataFilePassword()] { setDataFilePassword(password); });
  restores_.push_back([folder = QDir::currentPath()] { QDir::setCurrent(folder); });
  // The program never runs with a fault injected: whatever a test switched on goes off.
  restores_.push_back([] { isam::setDiskFullFault(false); });
}

void WorkingContextGuard::restore() {
  for (const auto& restore : restores_) restore();
  restores_.clear();
}

void useDataPath(const QString& path) { workingContext().setDataPath(path); }

void useCompanyYear(const QString& company, const QString& year) {
  const std::optional<QString> refused = workingContext().switchTo(company, year, workingContext().company());
  EXPECT_EQ(refused, std::nullopt);
}

void useCompany(const QString& company) { useCompanyYear(company, workingContext().year()); }

void useYear(const QString& year) { useCompanyYear(workingContext().companyCode(), year); }

} // namespace zenfo::test
