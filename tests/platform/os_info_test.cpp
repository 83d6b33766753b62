/*
 * Checks that the system name is neither blank nor "Vista", and that the build text is present and
 * does not begin with "2".
 */
#include "platform/os_info.h"

#include <gtest/gtest.h>

namespace zenfo {
namespace {

TEST(OsInfo, NameIsNeverTheOneThatSwitchesToTheReducedRebuild) {
  const QString name = GetWindowsName();
  EXPECT_FALSE(name.trimmed().isEmpty());
  EXPECT_NE(name.toStdString(), "Vista");
}

TEST(OsInfo, BuildPassesTheStartUpCheck) {
  const QString build = ReadWindowsBuild();
  ASSERT_FALSE(build.isEmpty());
  EXPECT_NE(build.at(0), u'2') << build.toStdString();
}

} // namespace
} // namespace zenfo
