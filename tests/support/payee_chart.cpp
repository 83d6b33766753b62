/*
 * Sets the company and year first, then seeds the year's files, opens the two tables and writes
 * the accounts through the chart table.
 */
#include "support/payee_chart.h"

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/account_record.h"
#include "isam/isam.h"
#include "support/data_seeding.h"
#include "support/working_context.h"

#include <gtest/gtest.h>

namespace zenfo::test {

void openPayeeChartYear(const QString& year) {
  useCompany(QStringLiteral("AB"));
  workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
  useYear(year);
  IsamStatus = isam::Ok;
  seedNewCompanyYear();
  openInUse<CounterRecord>();
  openInUse<AccountRecord>();
  // The group goes in first: putChartAccount files the five accounts after it under 00002.
  putChartAccount("00002", "Fornitori", "m");
  putChartAccount("00053", "Spese varie", "cc");
  putChartAccount("00060", "Bianchi Srl", "c");
  putChartAccount("00061", "Verdi Spa", "f");
  putChartAccount("00062", "Viola Snc", "f");
  putChartAccount("00063", "Agenzia Rossi", "ag");
}

void putChartAccount(const QString& key, const QString& name, const QString& kind) {
  AccountRecord r;
  r.AccountName = name;
  r.AccountType = kind;
  r.MastroNumber = kind == QLatin1String("m") ? key : QStringLiteral("00002");
  // A failed ASSERT_EQ returns from this function only, so openPayeeChartYear still goes on to its
  // next account, with the test already marked failed.
  ASSERT_EQ(chartTable().put(key, r, isam::InsertOnly), 0) << key.toStdString();
}

} // namespace zenfo::test
