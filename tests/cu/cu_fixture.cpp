#include "cu_fixture.h"

#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/file_set.h"
#include "common/records/account_record.h"
#include "common/ui/forms/windows.h"
#include "cu/ui/cu_windows.h"
#include "isam/isam.h"

#include <QTreeWidget>

namespace zenfo::test {

namespace {
std::string fileName(std::string_view prefix) { return dataFileName(prefix).toStdString(); }
} // namespace

std::string editionName(const ::testing::TestParamInfo<CuEditionId>& info) {
  return info.param == CuEditionId::Cu2015 ? "Cu2015" : "Cu2016";
}

void CuWindowTest::SetUp() {
  CompanyCode = QStringLiteral("AB");
  CompanyName = QStringLiteral("ROSSI SRL");
  CompanyCity = QStringLiteral("Forlì");
  CompanyVatNumber = QStringLiteral("01234567897");
  WorkYear = edition().workYear;
  IsamStatus = 0;
  FileSetFailure failure;
  ASSERT_TRUE(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet(), &failure)) << failure.status;
  ASSERT_EQ(VmxOpen(fileName("pr"), 0, 3, CounterFile, dataFilePassword()), 0);
  ASSERT_EQ(VmxOpen(fileName("pc"), 0, 3, AccountFile, dataFilePassword()), 0);
  putAccount("00002", "Fornitori", "m");
  putAccount("00053", "Spese varie", "cc");
  putAccount("00060", "Bianchi Srl", "c");
  putAccount("00061", "Verdi Spa", "f");
  putAccount("00062", "Viola Snc", "f");
  putAccount("00063", "Agenzia Rossi", "ag");
  registerCuWindows();
}

void CuWindowTest::putAccount(const QString& key, const QString& name, const QString& kind) {
  AccountRecord r;
  r.AccountName = name;
  r.AccountType = kind;
  r.MastroNumber = kind == QLatin1String("m") ? key : QStringLiteral("00002");
  ASSERT_EQ(VmxPut(AccountFile, key.toStdString(), r.toRecord(), isam::InsertOrReplace), 0) << key.toStdString();
}

CuWindow& CuWindowTest::open() {
  runWindowCommand(edition().commandKey);
  processEvents();
  auto* w = dynamic_cast<CuWindow*>(findWindow(edition().windowName));
  EXPECT_NE(w, nullptr);
  activateWindow(w);
  return *w;
}

void CuWindowTest::typePayee(CuWindow& w, const QString& fiscalCode, const QString& surname, const QString& firstName) {
  w.setText("Text701", fiscalCode);
  w.setText("Text702", surname);
  w.setText("Text703", firstName);
}

QString CuWindowTest::cell(CuWindow& w, int row, int column) {
  return w.control<QTreeWidget>("XPLV1")->topLevelItem(row)->text(column);
}

void CuWindowTest::chooseRow(CuWindow& w, int row) {
  auto* list = w.control<QTreeWidget>("XPLV1");
  list->setCurrentItem(list->topLevelItem(row));
  processEvents();
}

} // namespace zenfo::test
