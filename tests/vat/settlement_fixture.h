// The fixture of the settlement's tests over a working company: the VAT tests' fixture with the
// company's heading, the minimum VAT debit, the clock on 20/08/2016 and the balances record at
// hand, and the expected prints of expected/.
#pragma once

#include "vat_fixture.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/records/vat_balance_record.h"
#include "common/ui/report/report_printer.h"
#include "isam/isam.h"
#include "support/expected_text.h"
#include "common/working_context.h"

#include <QFile>

#include <initializer_list>
#include <utility>

namespace zenfo::test {

using SlotValues = std::initializer_list<std::pair<int, double>>;

// A balances record holding `values` in their slots, 0 elsewhere.
inline VatBalanceRecord balancesWith(SlotValues values) {
  VatBalanceRecord record;
  for (const auto& [slot, value] : values) record.slot(slot) = value;
  return record;
}

// An expected print of expected/, empty when the file is missing.
inline QString expectedPrint(const QString& name) {
  return expectedText(__FILE__, name);
}

// The lines of the last document, page after page: the settlement sets no page breaks of its own.
inline QStringList printedLines() {
  QStringList lines;
  for (const QStringList& page : lastReportDocument()->pageLineTexts()) lines += page;
  return lines;
}

class SettlementTestBase : public VatTest {
 protected:
  void SetUp() override {
    VatTest::SetUp();
    setCurrentDateForTests(QDate(2016, 8, 20));
    workingContext().editCompany().CompanyAddress = "Via Roma 1";
    workingContext().editCompany().CompanyCity = "20100 Milano";
    workingContext().editCompany().CompanyVatNumber = "01234567890";
    workingContext().editParameters().MinimumVatDebit = 25.82;
  }
  void TearDown() override {
    setCurrentDateForTests(QDate());
    VatTest::TearDown();
  }

  static void putBalances(const VatBalanceRecord& record) {
    OpenVatBalanceFile();
    ASSERT_EQ(workingContext().table<VatBalanceRecord>().put("1", record, isam::Rewrite), 0);
    CloseVatBalanceFile();
  }
  static void putBalances(SlotValues values) { putBalances(balancesWith(values)); }
  static VatBalanceRecord balances() {
    OpenVatBalanceFile();
    const Read<VatBalanceRecord> read = workingContext().table<VatBalanceRecord>().find("1");
    CloseVatBalanceFile();
    return read.record();
  }

  // The disk file of a data file's records, and its bytes.
  static QString diskFile(std::string_view prefix) {
    return QString::fromStdString(isam::canonicalPath(dataFileName(prefix).toStdString())) + ".ISD";
  }
  static QByteArray balancesFileBytes() {
    QFile file(diskFile("si"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void moveAway(std::string_view prefix) { ASSERT_TRUE(QFile::rename(diskFile(prefix), diskFile(prefix) + ".away")); }
  static void moveBack(std::string_view prefix) { ASSERT_TRUE(QFile::rename(diskFile(prefix) + ".away", diskFile(prefix))); }
};

} // namespace zenfo::test
