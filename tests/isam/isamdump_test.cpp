#include "isam_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(Isamdump, PrintsTheTemplateThenEveryRecordInKeyOrder) {
  isamtest::TempDir dir;
  const std::string path = dir.file("2024ABbp");
  ASSERT_EQ(VmxCreate(path, 5, 0, 0, 0, "$,A3#,%"), 0);
  int32_t h;
  ASSERT_EQ(VmxOpen(path, 0, 3, h, ""), 0);
  ASSERT_EQ(VmxPut(h, "00010", {std::string("Spese | varie"), 1.5, 0.0, -2.25, int16_t(3)}, 0), 0);
  ASSERT_EQ(VmxPut(h, "00009", {std::string("Città"), 0.1, 2.0, 3.0, int16_t(-1)}, 0), 0);
  VmxClose(h);
  EXPECT_EQ(run(std::string(ISAMDUMP_PATH) + " " + dir.file("2024abBP")),
            "$,A3#,%\n"
            "00009|Città|[0.1;2;3]|-1\n"
            "00010|Spese | varie|[1.5;0;-2.25]|3\n");
}

} // namespace
