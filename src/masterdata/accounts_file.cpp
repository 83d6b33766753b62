#include "masterdata/accounts_file.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/globals.h"

namespace zenfo {

namespace {

// Reads one record with `mode` into AccountReadRecord; a record the layout cannot hold counts
// as unreadable.
bool getAccount(int index, int mode, const QString& key1, QString* foundKey) {
  std::string indexValue, primaryKey;
  isam::Record values;
  IsamStatus = VmxGet(AccountFile, index, mode, key1.toStdString(), indexValue, primaryKey, values);
  if (IsamStatus == 0 && !AccountRecord::fromRecord(values, AccountReadRecord)) IsamStatus = isam::Corrupt;
  if (IsamStatus != 0) return false;
  if (foundKey) *foundKey = QString::fromStdString(primaryKey);
  return true;
}

void walkFrom(int index, bool found, const QString& foundKey, const AccountVisitor& visit) {
  QString key = foundKey;
  if (found && !visit(key, AccountRecord(AccountReadRecord))) return;
  while (getAccount(index, isam::Next, {}, &key))
    if (!visit(key, AccountRecord(AccountReadRecord))) return;
}

} // namespace

bool isChartEntry(const AccountRecord& record) {
  return record.AccountType == MastroKind || record.AccountType == ContoKind;
}

bool isPredefinedAccountKey(const QString& key) {
  bool ok = false;
  const int number = key.trimmed().toInt(&ok);
  return ok && number <= PredefinedAccountCount;
}

QString accountKeyFor(int32_t number) { return QString::fromStdString(CounterKey("conto", number)); }

std::optional<QString> findAccountByName(const QString& name) {
  QString key;
  if (!getAccount(AccountNameIndex, isam::Find, name, &key)) return std::nullopt;
  return key;
}

std::optional<QString> findChartEntry(const QString& name) {
  const std::optional<QString> key = findAccountByName(name);
  if (!key || !isChartEntry(AccountReadRecord)) return std::nullopt;
  return key;
}

bool readAccount(const QString& key) { return getAccount(0, isam::Find, key, nullptr); }

bool putAccountWriteRecord(const QString& key, int mode, int16_t putPosition, int16_t flushPosition) {
  IsamStatus = VmxPut(AccountFile, key.toStdString(), AccountWriteRecord.toRecord(), mode);
  ReportArchiveError(OpWrite, AccountsArchive, putPosition);
  if (IsamStatus != 0) return false;
  IsamStatus = VmxFlush(AccountFile);
  ReportArchiveError(OpWrite, AccountsArchive, flushPosition);
  return true;
}

void walkAccounts(int index, const QString& from, const AccountVisitor& visit) {
  QString key;
  const bool found = getAccount(index, isam::Find, from, &key);
  walkFrom(index, found, key, visit);
}

void walkAllAccounts(int index, const AccountVisitor& visit) {
  IsamStatus = VmxBOF(AccountFile, index);
  if (IsamStatus != 0) return;
  walkFrom(index, false, {}, visit);
}

} // namespace zenfo
