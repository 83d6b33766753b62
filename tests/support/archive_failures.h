// The archive failures a test's code reports, recorded rather than shown: while a recorder lives,
// every ReportArchiveError with a non-zero status lands in its list.
#pragma once

#include "common/archive_errors.h"
#include "support/scoped_handler.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace zenfo::test {

struct ReportedFailure {
  int16_t status = 0;
  int16_t operation = 0;
  int16_t archive = 0;
  int16_t position = 0;
  bool operator==(const ReportedFailure&) const = default;
};

inline void PrintTo(const ReportedFailure& f, std::ostream* os) {
  *os << "{" << f.status << ", " << f.operation << ", " << f.archive << ", " << f.position << "}";
}

class ArchiveFailureRecorder {
 public:
  std::vector<ReportedFailure> failures;

 private:
  ScopedHandler<ArchiveErrorReporter> reporter_{
      setArchiveErrorReporter, [this](int16_t status, int16_t operation, int16_t archive, int16_t position) {
        failures.push_back({status, operation, archive, position});
      }};
};

} // namespace zenfo::test
