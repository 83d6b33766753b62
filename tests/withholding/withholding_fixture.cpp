#include "withholding_fixture.h"

#include "common/data_file_dump.h"
#include "common/dates.h"
#include "common/file_set.h"
#include "common/records/file_table.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "support/archive_failures.h"
#include "support/data_seeding.h"
#include "support/expected_text.h"
#include "support/payee_chart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zenfo::test {

QString expectedFile(const QString& name) {
  return expectedText(__FILE__, name);
}

void WithholdingTest::SetUp() {
  AutoCompleteParam = false;
  TodayText = today;
  openPayeeChartYear(year);
}

void WithholdingTest::putAccount(const QString& key, const QString& name, const QString& kind) {
  putChartAccount(key, name, kind);
}

std::vector<std::string> WithholdingTest::dump(std::string_view prefix) { return dumpDataFile(dataFileName(prefix)); }

std::optional<int32_t> WithholdingTest::counter(const std::string& name) {
  return counterValue(name);
}

void WithholdingTest::setCounter(const std::string& name, int32_t value) {
  setCounterValue(name, value);
}

void WithholdingTest::putRecord(std::string_view prefix, const std::string& key, const isam::Record& values) {
  putValues(prefix, key, values, isam::InsertOnly);
}

WithholdingRecord WithholdingTest::oldRecord(const char* supplier, const char* date, double subject,
                                             double notSubject, double withholding, const char* causale) {
  WithholdingRecord r;
  r.SupplierKey = supplier;
  r.PaymentDate = date;
  r.SupplierDateKey = r.SupplierKey + r.PaymentDate;
  r.SubjectAmount = subject;
  r.NotSubjectAmount = notSubject;
  r.Rate = 20;
  r.Withholding = withholding;
  r.AmountPaid = notSubject + subject - withholding;
  r.CausaleText = causale;
  return r;
}

ShownMessage WithholdingTest::errorBox(const QString& status, const QString& operation, const QString& archive,
                                       const QString& position) {
  return failureBox(status, operation, archive, position);
}

void WithholdingTest::putPersonalData(const QString& key, const QString& fiscalCode, const QString& birthDate, const QString& place,
                   const QString& province, const QString& city, const QString& cityProvince,
                   const QString& address) {
  const Read<AccountRecord> read = chartTable().find(key);
  ASSERT_TRUE(read) << key.toStdString();
  AccountRecord r = read.record();
  r.FiscalCode = fiscalCode;
  r.BirthDate = birthDate;
  r.BirthPlace = place;
  r.BirthProvince = province;
  r.City = city;
  r.Province = cityProvince;
  r.Address = address;
  ASSERT_EQ(chartTable().put(key, r, isam::InsertOrReplace), 0);
}

void WithholdingPrintTest::SetUp() {
  WithholdingTest::SetUp();
  workingContext().editCompany() = {};
  workingContext().editCompany().CompanyName = "ROSSI SRL";
  workingContext().editCompany().CompanyAddress = "Via Roma 1";
  workingContext().editCompany().CompanyCity = "10100 Torino";
  workingContext().editCompany().CompanyVatNumber = "01234567890";
  printerFile = folders.dataFile("stampante.pdf");
  setPrinterOutputFileForTests(printerFile);
  putPersonalData("00061", "VRDMRA70A01H501Z", "01/01/1970", "Roma", "RM", "Milano", "MI", "Via Po 1");
}

} // namespace zenfo::test
