#include "bank_fixture.h"

#include "common/data_file_dump.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/data_files.h"

#include <QComboBox>

namespace zenfo::test {

namespace {

int32_t openFile(std::string_view prefix) {
  int32_t handle = 0;
  EXPECT_EQ(datafiles::open(dataFileName(prefix), handle), 0) << prefix;
  return handle;
}

template <typename R>
void putRecord(std::string_view prefix, const QString& key, const R& record) {
  int32_t handle = openFile(prefix);
  ASSERT_EQ(VmxPut(handle, key.toStdString(), record.toRecord(), isam::InsertOrReplace), 0) << key.toStdString();
  datafiles::close(handle);
}

} // namespace

void BankTest::SetUp() {
  CompanyCode = QStringLiteral("AB");
  CompanyName = QStringLiteral("ROSSI SRL");
  IsamStatus = 0;
  FileSetFailure failure;
  ASSERT_TRUE(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet(), &failure)) << failure.status;
  CounterFile = openFile("pr");
}

void BankTest::putAccount(const QString& key, const QString& name, double balance, double extra) {
  BankAccountRecord r;
  r.BankAccountName = name;
  r.Balance = balance;
  r.ExtraBalance = extra;
  putRecord("cc", key, r);
}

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
  int32_t handle = openFile("cx");
  ASSERT_EQ(VmxDelete(handle, key.toStdString()), 0);
  datafiles::close(handle);
}

std::optional<BankAccountRecord> BankTest::account(const QString& key) {
  int32_t handle = openFile("cc");
  std::string k2, k3;
  isam::Record values;
  BankAccountRecord r;
  const bool found = VmxGet(handle, 0, isam::Find, key.toStdString(), k2, k3, values) == 0 &&
                     BankAccountRecord::fromRecord(values, r);
  datafiles::close(handle);
  if (!found) return std::nullopt;
  return r;
}

Currency BankTest::balance(const QString& key) {
  const std::optional<BankAccountRecord> r = account(key);
  EXPECT_TRUE(r) << key.toStdString();
  return r ? Currency::fromDouble(r->Balance) : Currency();
}

std::vector<std::string> BankTest::dump(std::string_view prefix) { return dumpDataFile(dataFileName(prefix)); }

std::optional<int32_t> BankTest::counter(const std::string& name) {
  std::string k2, k3;
  isam::Record values;
  CounterRecord c;
  if (VmxGet(CounterFile, 0, isam::Find, name, k2, k3, values) != 0 || !CounterRecord::fromRecord(values, c))
    return std::nullopt;
  return c.CounterValue;
}

void BankTest::setCounter(const std::string& name, int32_t value) {
  CounterRecord c;
  c.CounterValue = value;
  ASSERT_EQ(VmxPut(CounterFile, name, c.toRecord(), isam::InsertOrReplace), 0);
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

void BankTest::choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  processEvents();
}

} // namespace zenfo::test
