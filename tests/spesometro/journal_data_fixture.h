// The fixture of the tests that read the journals: the chart and coding tables' fixture (company
// AB, year 2016, "pc" and "civa" open) with the books of books/ loaded by the shared book loader,
// the expected files of expected/ read as bytes or text, and every archive failure recorded
// rather than shown.
#pragma once

#include "masterdata/masterdata_fixture.h"
#include "support/archive_failures.h"
#include "support/expected_text.h"
#include "support/journal_book.h"

#include <QFile>

#include <vector>

namespace zenfo::test {

class JournalDataTest : public MasterdataTest {
 protected:
  void SetUp() override {
    MasterdataTest::SetUp();
    workingContext().editCompany().CompanyVatNumber = QStringLiteral("01234567890");
  }

  static QDir testFolder() { return testSourceFolder(__FILE__); }
  static void loadTestBook(const QString& name) { loadBook(testFolder().filePath(QStringLiteral("books/") + name)); }
  static QByteArray expectedBytes(const QString& name) { return test::expectedBytes(__FILE__, name); }
  static QString expectedPrint(const QString& name) { return expectedText(__FILE__, name); }
  static QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  ArchiveFailureRecorder archiveFailures;
  std::vector<ReportedFailure>& failures = archiveFailures.failures;
};

} // namespace zenfo::test
