// The bank files as the bank rules use them: each operation opens the file it needs on a
// handle of its own, so a rule never closes a handle a caller is still working through; the
// record lock of an account; and the balance rule.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/bank_records.h"
#include "common/records/table.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace zenfo {

inline constexpr int16_t BankAccountsArchive = 35;
inline constexpr int16_t BankMovementsArchive = 36;

// A file of the working year open from construction to destruction; "cc" and "cx" are made
// sure of first (EnsureBankFiles). A failed open or close is reported at the positions given
// (1318 for the bank files, as their open and close procedures report them); ok() tells whether
// the file is open.
class BankFile {
 public:
  explicit BankFile(std::string_view prefix, int16_t openPosition = 1318, int16_t closePosition = 1318);
  ~BankFile();
  BankFile(const BankFile&) = delete;
  BankFile& operator=(const BankFile&) = delete;

  bool ok() const { return handle_ != 0; }
  int16_t status() const { return status_; }
  int32_t handle() const { return handle_; }

 private:
  std::string_view prefix_;
  int16_t closePosition_;
  int32_t handle_ = 0;
  int16_t status_ = 0;
};

struct BankAccounts : Table<BankAccountRecord> {
  explicit BankAccounts(int32_t handle) : Table("cc", handle) {}
  explicit BankAccounts(const BankFile& file) : Table("cc", file.handle()) {}
};
struct BankMovements : Table<BankMovementRecord> {
  explicit BankMovements(int32_t handle) : Table("cx", handle) {}
  explicit BankMovements(const BankFile& file) : Table("cx", file.handle()) {}
};

// A record lock of a file of the working year, taken for as long as the object lives. While
// another workstation holds it the wait is that of every record lock: short pauses, and after
// 30 seconds the operator is asked whether to go on waiting (`what` + " è in uso su un'altra
// postazione. Riprovare?"). The locks nest within the program: a procedure taking a lock its
// caller already holds goes on under the caller's. The lock sits on a handle of the file of its
// own, open until the last holder lets go, so no close of another handle releases it. Let go
// inside an engine unit, a lock is kept until the unit ends: nobody may read a record the unit
// is still changing.
class HeldRecordLock {
 public:
  // `openPosition`: where a failed open of the file is reported.
  HeldRecordLock(std::string_view prefix, const QString& key, const QString& what, int16_t openPosition);
  ~HeldRecordLock();
  HeldRecordLock(const HeldRecordLock&) = delete;
  HeldRecordLock& operator=(const HeldRecordLock&) = delete;

  // False when the operator gave up waiting (status 10) or the file would not open (the open's
  // status).
  bool held() const { return status_ == 0; }
  int16_t status() const { return status_; }

 private:
  std::string prefix_;
  QString key_;
  int16_t status_ = 0;
};

// The lock of one account of "cc" ("Il conto corrente 00051 è in uso ..."). Every writer of an
// account's balance or of a movement naming it takes it first.
class BankAccountLock : public HeldRecordLock {
 public:
  explicit BankAccountLock(const QString& key);
};

// Balance := Balance + debit - credit of the account `key`, under the account's lock, from the
// record read after the lock is granted; computed in Currency and rewritten by the key. An
// account that cannot be read is not written. Nothing is shown: a failure comes back
// unreported, at 1147 (the read, or the lock not had) or 1152 (the rewrite), for the caller to
// report once it has let go of its locks.
//
// Inside an engine unit the rewrite belongs to the unit, through `accounts`, which must be one
// of the unit's handles. The form without a table opens "cc" itself; inside a unit it writes
// through BankAccountFile, which must then be in the unit.
Outcome UpdateAccountBalance(const QString& key, Currency debit, Currency credit);
Outcome UpdateAccountBalance(const Table<BankAccountRecord>& accounts, const QString& key, Currency debit,
                             Currency credit);

} // namespace zenfo
