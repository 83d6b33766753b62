#include "bank/bank_files.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/record_lock_wait.h"
#include "common/records/data_files.h"
#include "isam/isam.h"

#include <map>

namespace zenfo {

namespace {

constexpr int16_t FilePosition = 1318;
constexpr int16_t BalanceReadPosition = 1147;
constexpr int16_t BalanceWritePosition = 1152;

struct HeldLock {
  int32_t handle;
  int depth;
};
std::map<std::pair<std::string, QString>, HeldLock> heldLocks;

// The status of the lock: 0 when it is held, else the failed open's or the wait's.
int16_t takeLock(const std::string& prefix, const QString& key, const QString& what, int16_t openPosition) {
  if (auto held = heldLocks.find({prefix, key}); held != heldLocks.end()) {
    ++held->second.depth;
    return isam::Ok;
  }
  int32_t handle = 0;
  const int16_t opened = openDataFile(prefix, handle, openPosition);
  if (handle == 0) return opened != isam::Ok ? opened : int16_t(isam::BadHandle);
  const LockWait locked = waitForLock([&] { return VmxLock(handle, key.toStdString()); }, what);
  if (!locked) {
    datafiles::close(handle);
    return locked.status;
  }
  heldLocks.emplace(std::pair{prefix, key}, HeldLock{handle, 1});
  return isam::Ok;
}

void releaseLock(const std::string& prefix, const QString& key) {
  auto held = heldLocks.find({prefix, key});
  if (held == heldLocks.end() || --held->second.depth > 0) return;
  int32_t handle = held->second.handle;
  VmxUnlock(handle, key.toStdString());
  datafiles::close(handle);
  heldLocks.erase(held);
}

} // namespace

BankFile::BankFile(std::string_view prefix, int16_t openPosition, int16_t closePosition)
    : prefix_(prefix), closePosition_(closePosition) {
  // The pair is made sure of only when a file of it is missing: the test costs four opens, and
  // the units open the files on every posting.
  if (prefix_ == "cc" || prefix_ == "cx") {
    status_ = datafiles::open(dataFileName(prefix_), handle_);
    if (status_ == isam::FileMissing) EnsureBankFiles();
    else {
      ReportArchiveError(status_, OpOpen, prefix_ == "cc" ? BankAccountsArchive : BankMovementsArchive, openPosition);
      return;
    }
  }
  status_ = openDataFile(prefix_, handle_, openPosition);
}

BankFile::~BankFile() {
  if (handle_ != 0) closeDataFile(prefix_, handle_, closePosition_);
}

HeldRecordLock::HeldRecordLock(std::string_view prefix, const QString& key, const QString& what, int16_t openPosition)
    : prefix_(prefix), key_(key), status_(takeLock(prefix_, key, what, openPosition)) {}

HeldRecordLock::~HeldRecordLock() {
  if (!held()) return;
  if (isam::inUnit())
    isam::atUnitEnd([prefix = prefix_, key = key_](bool) { releaseLock(prefix, key); });
  else
    releaseLock(prefix_, key_);
}

BankAccountLock::BankAccountLock(const QString& key)
    : HeldRecordLock("cc", key, QStringLiteral("Il conto corrente ") + key, FilePosition) {}

Outcome UpdateAccountBalance(const Table<BankAccountRecord>& accounts, const QString& key, Currency debit,
                             Currency credit) {
  const BankAccountLock lock(key);
  if (!lock.held()) return Outcome::failure(OpRead, BankAccountsArchive, BalanceReadPosition, lock.status());
  const Read<BankAccountRecord> read = accounts.find(key);
  if (!read) return Outcome::failure(OpRead, BankAccountsArchive, BalanceReadPosition, read.status);
  BankAccountRecord account = read.record;
  account.Balance = (Currency::fromDouble(account.Balance) + debit - credit).toDouble();
  const int16_t status = accounts.put(read.key, account, isam::Rewrite);
  if (status != isam::Ok) return Outcome::failure(OpWrite, BankAccountsArchive, BalanceWritePosition, status);
  return Outcome::success(read.key);
}

Outcome UpdateAccountBalance(const QString& key, Currency debit, Currency credit) {
  if (isam::inUnit()) {
    // A write through a handle outside the unit would be refused by the engine anyway; saying
    // so here names the balance.
    if (!isam::unitIncludes(BankAccountFile))
      return Outcome::failure(OpWrite, BankAccountsArchive, BalanceWritePosition, isam::BadArgument);
    return UpdateAccountBalance(BankAccounts(BankAccountFile), key, debit, credit);
  }
  const BankFile file("cc");
  if (!file.ok()) return Outcome::failure();
  return UpdateAccountBalance(BankAccounts(file), key, debit, credit);
}

} // namespace zenfo
