/*
 * Prepares a seeded company year for each bank test and reaches its files directly, without the
 * posting code. SetUp chooses the company and seeds the year before the counter record is opened.
 * The put and remove helpers change single records, and tests compare what the code under test did
 * through account, balance, counter and dump.
 */
#include "bank_fixture.h"

#include "common/data_file_dump.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"
#include "support/data_seeding.h"
#include "support/working_context.h"

#include <QComboBox>

namespace zenfo::test {

void BankTest::SetUp() {
  useCompany(QStringLiteral("AB"));
  workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
  // The status is global, so one left by an earlier test must not carry over.
  IsamStatus = isam::Ok;
  seedNewCompanyYear();
  openInUse<CounterRecord>();
}

void BankTest::putAccount(const QString& key, const QString& name, double balance, double extra) {
  BankAccountRecord r;
  r.BankAccountName = name;
  r.Balance = balance;
  r.ExtraBalance = extra;
  putRecord("cc", key, r);
}

// Writes the movement alone: the account's stored balance and the "mcc" counter stay as they were.
// The joined key for "00052" on "20160301" is "0005220160301".
void BankTest::putMovement(const QString& key, const QString& account, const QString& date, double debit,
                           double credit) {
  BankMovementRecord m;
  m.AccountKey = account;
  m.MovementDate = date;
  m.AccountDateKey = account + date;
  m.MovementDescription = QStringLiteral("Movimento");
  m.Debit = debit;
  m.Credit = credit;
  putRecord("cx", key, m);
}

void BankTest::removeMovement(const QString& key) {
  deleteRecord("cx", key.toStdString());
}

std::optional<BankAccountRecord> BankTest::account(const QString& key) {
  return readRecord<BankAccountRecord>("cc", key);
}

Currency BankTest::balance(const QString& key) {
  const std::optional<BankAccountRecord> r = account(key);
  EXPECT_TRUE(r) << key.toStdString();
  // A missing account fails the test but yields zero, so the caller can go on.
  return r ? Currency::fromDouble(r->Balance) : Currency();
}

std::vector<std::string> BankTest::dump(std::string_view prefix) { return dumpDataFile(dataFileName(prefix)); }

std::optional<int32_t> BankTest::counter(const std::string& name) {
  return counterValue(name);
}

void BankTest::setCounter(const std::string& name, int32_t value) {
  setCounterValue(name, value);
}

QStringList BankTest::comboTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

QStringList BankTest::comboKeys(const QComboBox* combo) {
  QStringList keys;
  for (int i = 0; i < combo->count(); ++i) keys << combo->itemData(i).toString();
  return keys;
}

// Events are processed so that queued reactions have run before the caller checks.
void BankTest::choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  processEvents();
}

} // namespace zenfo::test
