/*
 * Sets the working company's city and VAT number, opens the payee chart for the edition's year and
 * registers the windows, then drives the edition's window as a user would. SetUp must come before
 * open(), which runs the edition's command and looks the window up by name. Payee rows are read
 * and chosen through the list XPLV1.
 */
#include "cu_fixture.h"

#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/file_set.h"
#include "common/records/account_record.h"
#include "common/ui/forms/windows.h"
#include "cu/ui/cu_windows.h"
#include "isam/isam.h"
#include "support/payee_chart.h"

#include <QTreeWidget>

namespace zenfo::test {

std::string editionName(const ::testing::TestParamInfo<CuEditionId>& info) {
  return info.param == CuEditionId::Cu2015 ? "Cu2015" : "Cu2016";
}

void CuWindowTest::SetUp() {
  workingContext().editCompany().CompanyCity = QStringLiteral("Forlì");
  workingContext().editCompany().CompanyVatNumber = QStringLiteral("01234567897");
  openPayeeChartYear(edition().workYear);
  registerCuWindows();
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
  // Lets the events queued by the selection run, so that a test reads the window after it has
  // settled.
  processEvents();
}

} // namespace zenfo::test
