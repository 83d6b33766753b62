/*
 * Opens "cc" and "cx" through a WorkSession, locks one account and moves its stored balance by a
 * debit and a credit. The balance change is a read, a sum and a rewrite under the account's lock,
 * so two sessions changing one account do not lose each other's amount. The form with a table does
 * this work; the form without one picks the table, from the working context inside a unit or from
 * a file it opens itself, and hands over to it.
 */
#include "bank/bank_files.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"

namespace zenfo {

namespace {

constexpr int16_t FilePosition = 1318;
constexpr int16_t BalanceReadPosition = 1147;
constexpr int16_t BalanceWritePosition = 1152;

} // namespace

WorkSession::File<BankAccountRecord> openBankAccounts(WorkSession& session) {
  return session.openFile<BankAccountRecord>("cc", FilePosition, FilePosition, EnsureBankFiles);
}

WorkSession::File<BankMovementRecord> openBankMovements(WorkSession& session) {
  return session.openFile<BankMovementRecord>("cx", FilePosition, FilePosition, EnsureBankFiles);
}

LockWait lockBankAccount(WorkSession& session, const QString& key) {
  return session.lockRecord<BankAccountRecord>("cc", key, QStringLiteral("Il conto corrente ") + key, FilePosition);
}

Outcome UpdateAccountBalance(const Table<BankAccountRecord>& accounts, const QString& key, Currency debit,
                             Currency credit) {
  // This local session holds the lock across the read and the rewrite; its hold ends on return.
  WorkSession session;
  if (const LockWait locked = lockBankAccount(session, key); !locked)
    return Outcome::failure(OpRead, BankAccountsArchive, BalanceReadPosition, locked.status);
  const Read<BankAccountRecord> read = accounts.find(key);
  if (!read) return Outcome::failure(OpRead, BankAccountsArchive, BalanceReadPosition, read.status());
  BankAccountRecord account = read.record();
  // A debit raises the balance and a credit lowers it: 100.00 with debit 0 and credit 30.00
  // becomes 70.00.
  account.Balance = (Currency::fromDouble(account.Balance) + debit - credit).toDouble();
  const isam::Status status = accounts.put(read.key, account, isam::Rewrite);
  if (status != isam::Ok) return Outcome::failure(OpWrite, BankAccountsArchive, BalanceWritePosition, status);
  return Outcome::success(read.key);
}

Outcome UpdateAccountBalance(const QString& key, Currency debit, Currency credit) {
  if (isam::inUnit()) {
    // A write through a handle outside the unit would be refused by the engine anyway; saying
    // so here names the balance.
    if (!isam::unitIncludes(workingContext().handleOf<BankAccountRecord>()))
      return Outcome::failure(OpWrite, BankAccountsArchive, BalanceWritePosition, isam::BadArgument);
    return UpdateAccountBalance(BankAccounts(workingContext().handleOf<BankAccountRecord>()), key, debit, credit);
  }
  WorkSession session;
  const WorkSession::File<BankAccountRecord> accounts = openBankAccounts(session);
  // The open has reported its own error, so this failure carries no position.
  if (!accounts.ok()) return Outcome::failure();
  return UpdateAccountBalance(accounts.table, key, debit, credit);
}

} // namespace zenfo
