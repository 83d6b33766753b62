// The record of a read a test expects to succeed.
#pragma once

#include "common/records/table.h"

#include <gtest/gtest.h>

namespace zenfo {

// A read that failed fails the test and gives an empty record, so the test goes on to say what
// else differs.
template <typename R>
R storedRecord(const Read<R>& read) {
  EXPECT_EQ(read.status(), isam::Ok);
  return read.ok() ? read.record() : R{};
}

} // namespace zenfo
