// The bank files as the bank rules use them: each operation opens the file it needs on a
// handle of its own, so a rule never closes a handle a caller is still working through; the
// record lock of an account; and the balance rule.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/bank_records.h"
#include "common/records/table.h"
#include "common/work_session.h"

#include <QString>

#include <cstdint>

namespace zenfo {

inline constexpr int16_t BankAccountsArchive = 35;
inline constexpr int16_t BankMovementsArchive = 36;

struct BankAccounts : Table<BankAccountRecord> {
  explicit BankAccounts(int32_t handle) : Table("cc", handle) {}
};
struct BankMovements : Table<BankMovementRecord> {
  explicit BankMovements(int32_t handle) : Table("cx", handle) {}
};

// "cc" or "cx" of the working year, open on a handle of the session's own for its span: the pair
// is made sure of first when a file of it is missing (EnsureBankFiles), and a failed open or
// close is reported at 1318, as their open and close procedures report them.
WorkSession::File<BankAccountRecord> openBankAccounts(WorkSession& session);
WorkSession::File<BankMovementRecord> openBankMovements(WorkSession& session);

// The lock of one account of "cc" for the span of the session ("Il conto corrente 00051 è in
// uso ..."), as WorkSession::lockRecord holds it. Every writer of an account's balance or of a
// movement naming it takes it first.
LockWait lockBankAccount(WorkSession& session, const QString& key);

// Balance := Balance + debit - credit of the account `key`, under the account's lock, from the
// record read after the lock is granted; computed in Currency and rewritten by the key. An
// account that cannot be read is not written. Nothing is shown: a failure comes back
// unreported, at 1147 (the read, or the lock not had) or 1152 (the rewrite), for the caller to
// report once it has let go of its locks.
//
// Inside an engine unit the rewrite belongs to the unit, through `accounts`, which must be one
// of the unit's handles. The form without a table opens "cc" itself; inside a unit it writes
// through the context's "cc", which must then be in the unit.
Outcome UpdateAccountBalance(const QString& key, Currency debit, Currency credit);
Outcome UpdateAccountBalance(const Table<BankAccountRecord>& accounts, const QString& key, Currency debit,
                             Currency credit);

} // namespace zenfo
