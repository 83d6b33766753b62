// The fixture of the VAT tests: the chart and coding tables' fixture (company AB, year 2016, the
// counters file, the chart and the VAT codes open) with the books of books/ loaded by the shared
// book loader, and every archive failure reported recorded rather than shown.
#pragma once

#include "common/archive_errors.h"
#include "masterdata/masterdata_fixture.h"
#include "support/journal_book.h"

#include <QDir>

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

class VatTest : public MasterdataTest {
 protected:
  void SetUp() override {
    MasterdataTest::SetUp();
    previousReporter_ = setArchiveErrorReporter([this](int16_t status, int16_t operation, int16_t archive, int16_t position) {
      failures.push_back({status, operation, archive, position});
    });
  }
  void TearDown() override {
    setArchiveErrorReporter(previousReporter_);
    MasterdataTest::TearDown();
  }

  static QString testFile(const QString& name) {
    return QDir(QStringLiteral(ZENFO_VAT_TESTS_DIR)).filePath(name);
  }
  static void loadTestBook(const QString& name) { loadBook(testFile(QStringLiteral("books/") + name)); }

  std::vector<ReportedFailure> failures;

 private:
  ArchiveErrorReporter previousReporter_;
};

} // namespace zenfo::test
