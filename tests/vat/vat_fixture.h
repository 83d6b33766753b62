// The fixture of the VAT tests: the chart and coding tables' fixture (company AB, year 2016, the
// counters file, the chart and the VAT codes open) with the books of books/ loaded by the shared
// book loader, and every archive failure reported recorded rather than shown.
#pragma once

#include "masterdata/masterdata_fixture.h"
#include "support/archive_failures.h"
#include "support/journal_book.h"

#include <QDir>

#include <vector>

namespace zenfo::test {

class VatTest : public MasterdataTest {
 protected:
  static QString testFile(const QString& name) {
    return QDir(QStringLiteral(ZENFO_VAT_TESTS_DIR)).filePath(name);
  }
  static void loadTestBook(const QString& name) { loadBook(testFile(QStringLiteral("books/") + name)); }

  ArchiveFailureRecorder archiveFailures;
  std::vector<ReportedFailure>& failures = archiveFailures.failures;
};

} // namespace zenfo::test
