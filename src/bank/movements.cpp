/*
 * Writes and cancels bank movements, keeping the account balances, the movement counter and the
 * due dates they pay in step. Posting goes through postUnit: it opens the files, takes the locks,
 * begins a unit, inserts the movements, updates the balances, closes the paid due dates and
 * commits. cancelMovement goes the other way: it deletes the movement, reverses its effect on the
 * balance and reopens its due dates. Both lock before they begin the unit and read again inside it
 * what they rely on. A return before the commit leaves the unit uncommitted, so no step may be
 * moved after it.
 */
#include "bank/movements.h"

#include "bank/bank_files.h"
#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/due_date_record.h"
#include "common/working_context.h"

#include <optional>
#include <set>

namespace zenfo {

namespace {

constexpr int16_t CountersArchive = 4;
constexpr int16_t CustomerDueArchive = 17;
constexpr int16_t SupplierDueArchive = 19;
constexpr int16_t CounterReadPosition = 1137;
constexpr int16_t CounterWritePosition = 1138;
constexpr int16_t CustomerDueReadPosition = 1801;
constexpr int16_t CustomerDueWritePosition = 1802;
constexpr int16_t SupplierDueReadPosition = 1805;
constexpr int16_t SupplierDueWritePosition = 1806;
constexpr int16_t InsertPosition = 1148;
constexpr int16_t MovementReadPosition = 8502;
constexpr int16_t AccountReadPosition = 8503;
constexpr int16_t AccountWritePosition = 8504;
constexpr int16_t MovementDeletePosition = 8505;
constexpr int16_t DueDateWritePosition = 8506;
constexpr const char* MovementCounter = "mcc";

BankMovementRecord movementRecord(const MovementEntry& entry) {
  BankMovementRecord m;
  m.AccountKey = entry.accountKey;
  m.MovementDate = entry.date;
  // This joined key must match the two fields above: walkAccountMovements finds an account's
  // movements by it. Account "00051" gives those five digits followed by the eight of the date.
  m.AccountDateKey = entry.accountKey + entry.date;
  m.MovementDescription = entry.description;
  m.Debit = entry.debit.toDouble();
  m.Credit = entry.credit.toDouble();
  // cancelMovement looks for due dates to reopen only when this is 1.
  m.FromPaymentFlag = entry.fromPayment ? 1.0 : 0.0;
  return m;
}

QString movementKey(int32_t number) { return QString::fromStdString(counterKey(MovementCounter, number)); }

// Sets "mcc" to `value`, keeping its text; inside the unit, under the counter's lock.
isam::Status setMovementCounter(int32_t value) {
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  CounterRecord counter;
  // The record is read first so that its other fields survive the write. A missing counter is no
  // error: the default record is then inserted with the new value.
  const isam::Status read = counters.find(MovementCounter).into(counter);
  if (read != isam::Ok && read != isam::NotFound) return read;
  counter.CounterValue = value;
  return counters.put(MovementCounter, counter, isam::InsertOrReplace);
}

// Inserts the movement under the next number of "mcc"; a number already in "cx" is answered as
// `onTaken` says. Done carries the key.
Outcome insertNumbered(const Table<BankMovementRecord>& movements, const BankMovementRecord& record,
                       TakenNumber onTaken) {
  // The jump by 1000 is allowed once per movement; afterwards a taken number is answered by asking
  // the counter again.
  bool mayJump = onTaken == TakenNumber::Plus1000ThenNext;
  std::optional<int32_t> number = takeCounterNumber(MovementCounter, CounterReadPosition, CounterWritePosition);
  for (;;) {
    if (!number) return Outcome::failure(); // takeCounterNumber has reported it
    // InsertOnly makes the engine refuse a number already in use, so an existing movement is not
    // overwritten. Duplicate is the one status that leads to another attempt.
    const isam::Status status = movements.put(movementKey(*number), record, isam::InsertOnly);
    if (status == isam::Ok) return Outcome::success(movementKey(*number));
    if (status != isam::Duplicate) return Outcome::failure(OpWrite, BankMovementsArchive, InsertPosition, status);
    // The sum is made in 64 bits so that it cannot overflow before it is compared with the
    // counter's maximum. If number 57 is taken, the counter is set to 1057 and 1057 is tried; if
    // that is taken too, the next number comes from the counter. Near the maximum the jump is
    // skipped and the counter is asked at once.
    if (mayJump && int64_t(*number) + 1000 <= counterMaximum(MovementCounter)) {
      mayJump = false;
      const int32_t jumped = *number + 1000;
      const isam::Status written = setMovementCounter(jumped);
      if (written != isam::Ok) return Outcome::failure(OpWrite, CountersArchive, CounterWritePosition, written);
      number = jumped;
      // The jumped number has to be tried itself, so the loop restarts without taking another from
      // the counter.
      continue;
    }
    number = takeCounterNumber(MovementCounter, CounterReadPosition, CounterWritePosition);
  }
}

// The failure of a balance step at the cancellation's own positions.
Outcome atCancellationPositions(Outcome outcome) {
  // UpdateAccountBalance fails at 1147 or 1152; here a failed read moves to 8503 and a failed
  // write to 8504. Success, and a failure already reported, pass through unchanged.
  if (outcome.failed() && !outcome.reported)
    outcome.position = outcome.operation == OpRead ? AccountReadPosition : AccountWritePosition;
  return outcome;
}

// The keys of the due dates of `file` holding the movement's key, in key order.
std::vector<QString> dueDatesPaidBy(const Table<DueDateRecord>& dueDates, const QString& movement, isam::Status& status) {
  std::vector<QString> keys;
  // The whole file is read in key order and compared record by record. The caller must test status
  // before using the keys, as a scan that broke off leaves part of them.
  status = dueDates.scan(Table<DueDateRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                         [&](const Read<DueDateRecord>& due) {
                           if (due.record().MovementKey == movement) keys.push_back(due.key);
                           return true;
                         });
  return keys;
}

// Reopens the due dates `keys` of `dueDates` that still hold the movement's key.
Outcome reopenDueDates(const Table<DueDateRecord>& dueDates, const std::vector<QString>& keys,
                       const QString& movement, int16_t archive) {
  for (const QString& key : keys) {
    const Read<DueDateRecord> due = dueDates.find(key);
    // The keys were collected before the locks were taken, so a due date may have gone since;
    // there is then nothing to reopen.
    if (due.status() == isam::NotFound) continue;
    if (!due) return Outcome::failure(OpRead, archive, DueDateWritePosition, due.status());
    // A due date that now carries another movement's key was paid by that one and must stay
    // closed.
    if (due.record().MovementKey != movement) continue;
    DueDateRecord reopened = due.record();
    // Both fields set by closeDueDates are cleared together, so no payment date is left without
    // its movement.
    reopened.PaymentDate.clear();
    reopened.MovementKey.clear();
    const isam::Status status = dueDates.put(due.key, reopened, isam::Rewrite);
    if (status != isam::Ok) return Outcome::failure(OpWrite, archive, DueDateWritePosition, status);
  }
  return Outcome::success();
}

[[nodiscard]] int16_t dueReadPosition(DueBook book) {
  return book == DueBook::Customers ? CustomerDueReadPosition : SupplierDueReadPosition;
}

// The payment's due dates read again under their locks, inside the unit: each must still be
// there, open and of the amount the operator saw.
Outcome reReadPaidDueDates(const Table<DueDateRecord>& dues, const DueDatePayment& paid,
                           std::vector<DueDateRecord>& records) {
  for (const PaidDueDate& listed : paid.dueDates) {
    const Read<DueDateRecord> due = dues.find(listed.key);
    // The amounts are compared as Currency, not as raw doubles. A read that fails for a reason
    // other than NotFound does not count as a change; it falls through to the failure below.
    const bool changed = due.status() == isam::NotFound ||
                         (due && (!due.record().isOpen() ||
                                  Currency::fromDouble(due.record().DueAmount) != listed.listedAmount));
    if (changed)
      return Outcome::refusal(QStringLiteral("Una delle scadenze selezionate risulta variata o già pagata"),
                              QStringLiteral("Errore"), QStringLiteral("List1"));
    if (!due) return Outcome::failure(OpRead, dues.archive(), dueReadPosition(paid.book), due.status());
    // Records are added in the order of paid.dueDates, and closeDueDates pairs the two lists by
    // index.
    records.push_back(due.record());
  }
  return Outcome::success();
}

// Stamps the payment's due dates, as re-read, with its date and the movement's key.
Outcome closeDueDates(const Table<DueDateRecord>& dues, const DueDatePayment& paid,
                      const std::vector<DueDateRecord>& records, const QString& movement) {
  const int16_t position = paid.book == DueBook::Customers ? CustomerDueWritePosition : SupplierDueWritePosition;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The whole re-read record is written back, so its fields other than the date and the
    // movement's key keep their current values.
    DueDateRecord due = records[i];
    due.PaymentDate = paid.paymentDate;
    due.MovementKey = movement;
    const isam::Status status = dues.put(paid.dueDates[i].key, due, isam::Rewrite);
    if (status != isam::Ok) return Outcome::failure(OpWrite, dues.archive(), position, status);
  }
  return Outcome::success();
}

// Posts the movements, and with `paid` closes its due dates on the first one, as one unit.
Outcome postUnit(const std::vector<PostedMovement>& movements, QStringList* keys, const DueDatePayment* paid) {
  // Nothing to post is a success without a key, and keys is left untouched. Past this point there
  // is at least one movement, which written.first() needs.
  if (movements.empty()) return Outcome::success();
  WorkSession session;
  const WorkSession::File<BankMovementRecord> movementsFile = openBankMovements(session);
  const WorkSession::File<BankAccountRecord> accountsFile = openBankAccounts(session);
  if (!movementsFile.ok() || !accountsFile.ok()) return Outcome::failure();

  // The payment's due dates, locked before anything else.
  std::optional<Table<DueDateRecord>> dues;
  if (paid) {
    const bool customers = paid->book == DueBook::Customers;
    const WorkSession::File<DueDateRecord> dueFile =
        session.openFile<DueDateRecord>(customers ? "sd" : "sf", customers ? 32 : 33, customers ? 50 : 51);
    if (!dueFile.ok()) return Outcome::failure();
    // The table is kept beyond this block, while dueFile is not; the handle belongs to the session
    // and stays open with it.
    dues.emplace(dueFile.table);
    std::vector<QString> dueKeys;
    for (const PaidDueDate& due : paid->dueDates) dueKeys.push_back(due.key);
    if (const LockWait locked = session.lockDueDates(*dues, dueKeys); !locked)
      return Outcome::failure(OpRead, dues->archive(), dueReadPosition(paid->book), locked.status);
  }

  // The set drops repeated accounts and sorts the rest, so each is locked once and in ascending
  // order. Two transfers between 00001 and 00002 in opposite directions both lock 00001 first and
  // cannot each hold what the other waits for.
  std::set<QString> accountKeys;
  for (const PostedMovement& m : movements) accountKeys.insert(m.entry.accountKey);
  for (const QString& key : accountKeys)
    if (const LockWait locked = lockBankAccount(session, key); !locked)
      return Outcome::failure(OpRead, BankAccountsArchive, 1147, locked.status);
  // The counter comes last, after due dates and accounts. cancelMovement takes due dates before
  // the account too; keep this order in both, or the two could block each other.
  if (const LockWait locked = session.lockCounter(MovementCounter); !locked)
    return Outcome::failure(OpRead, CountersArchive, CounterReadPosition, locked.status);

  const Table<BankMovementRecord>& movementTable = movementsFile.table;
  const Table<BankAccountRecord>& accountTable = accountsFile.table;
  // This is the table setMovementCounter writes through, so it has to be in the unit for a jump of
  // the counter to be committed or dropped with the movements.
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  QStringList written;
  const bool begun = dues ? session.begin(movementTable, accountTable, counters, *dues)
                          : session.begin(movementTable, accountTable, counters);
  if (!begun) return Outcome::failure(OpWrite, BankMovementsArchive, InsertPosition, session.status());
  std::vector<DueDateRecord> paidRecords;
  if (paid) {
    // The check runs before the first insert, so a refusal comes back with nothing written.
    const Outcome checked = reReadPaidDueDates(*dues, *paid, paidRecords);
    if (!checked.done()) return checked;
  }
  for (const PostedMovement& m : movements) {
    const Outcome inserted = insertNumbered(movementTable, movementRecord(m.entry), m.onTaken);
    if (!inserted.done()) return inserted;
    // The account's lock is taken again inside this call, nested in the one held since before the
    // unit. The table passed must be the one given to begin.
    const Outcome balance = UpdateAccountBalance(accountTable, m.entry.accountKey, m.entry.debit, m.entry.credit);
    if (!balance.done()) return balance;
    written << inserted.key;
  }
  if (paid) {
    // However many movements were posted, the due dates receive the key of the first, and that is
    // the one whose cancellation reopens them.
    const Outcome closed = closeDueDates(*dues, *paid, paidRecords, written.first());
    if (!closed.done()) return closed;
  }
  if (!commitMade(session.commit(), OpWrite, BankMovementsArchive, InsertPosition)) return Outcome::failure();
  // The caller's list is filled after the commit, so it does not receive keys of movements that
  // were not kept.
  if (keys) *keys = written;
  return Outcome::success(written.first());
}

} // namespace

Outcome postMovements(const std::vector<PostedMovement>& movements, QStringList* keys) {
  return postUnit(movements, keys, nullptr);
}

// The movement's fromPayment flag is stored as the caller gave it. It must be true here, or
// cancelling the movement later would leave these due dates closed.
Outcome postPayment(const MovementEntry& movement, const DueDatePayment& paid) {
  return postUnit({{movement, TakenNumber::Next}}, nullptr, &paid);
}

Outcome postMovement(const MovementEntry& entry) { return postMovements({{entry, TakenNumber::Next}}); }

Outcome postTransfer(const QString& date, const QString& debitAccount, const QString& creditAccount,
                     const QString& description, Currency amount, QStringList* keys) {
  // The receiving side is a debit and the giving side a credit of the same amount: a transfer of
  // 50.00 raises the first balance by 50.00 and lowers the second by 50.00. The keys come back in
  // this order.
  const MovementEntry receiving{debitAccount, date, description, amount, Currency(), false};
  const MovementEntry giving{creditAccount, date, description, Currency(), amount, false};
  return postMovements({{receiving, TakenNumber::Next}, {giving, TakenNumber::Plus1000ThenNext}}, keys);
}

Outcome cancelMovement(const QString& key) {
  WorkSession session;
  const WorkSession::File<BankMovementRecord> movementsFile = openBankMovements(session);
  const WorkSession::File<BankAccountRecord> accountsFile = openBankAccounts(session);
  // Both due date files are opened even for a movement that paid nothing, because the unit below
  // is begun on all four tables.
  const WorkSession::File<DueDateRecord> customerDueFile = session.openFile<DueDateRecord>("sd", 32, 50);
  const WorkSession::File<DueDateRecord> supplierDueFile = session.openFile<DueDateRecord>("sf", 33, 51);
  if (!movementsFile.ok() || !accountsFile.ok() || !customerDueFile.ok() || !supplierDueFile.ok())
    return Outcome::failure();
  const Table<BankMovementRecord>& movements = movementsFile.table;
  const Table<BankAccountRecord>& accounts = accountsFile.table;
  const Table<DueDateRecord>& customerDues = customerDueFile.table;
  const Table<DueDateRecord>& supplierDues = supplierDueFile.table;

  // What to lock is known from the movement as it stands; everything is read again under the
  // locks.
  const Read<BankMovementRecord> seen = movements.find(key);
  if (!seen) return Outcome::failure(OpRead, BankMovementsArchive, MovementReadPosition, seen.status());
  std::vector<QString> customerKeys, supplierKeys;
  // Searching for due dates means reading both files through, so it is done just for movements
  // marked as payments.
  if (seen.record().FromPaymentFlag == 1.0) {
    isam::Status status = isam::Ok;
    customerKeys = dueDatesPaidBy(customerDues, key, status);
    if (status != isam::Ok) return Outcome::failure(OpRead, CustomerDueArchive, DueDateWritePosition, status);
    supplierKeys = dueDatesPaidBy(supplierDues, key, status);
    if (status != isam::Ok) return Outcome::failure(OpRead, SupplierDueArchive, DueDateWritePosition, status);
  }
  LockWait locked = session.lockDueDates(customerDues, customerKeys);
  // Each lock is tried only if the one before it was granted, and locked keeps the status of the
  // first that was not.
  if (locked) locked = session.lockDueDates(supplierDues, supplierKeys);
  if (locked) locked = lockBankAccount(session, seen.record().AccountKey);
  if (!locked) return Outcome::failure(OpRead, BankMovementsArchive, MovementReadPosition, locked.status);

  if (!session.begin(movements, accounts, customerDues, supplierDues))
    return Outcome::failure(OpDelete, BankMovementsArchive, MovementDeletePosition, session.status());
  // If another session cancelled the movement while this one waited for its locks, the read fails
  // here and the balance is not reversed a second time.
  const Read<BankMovementRecord> movement = movements.find(key);
  if (!movement) return Outcome::failure(OpRead, BankMovementsArchive, MovementReadPosition, movement.status());
  // A movement moved to another account meanwhile would need another lock: it never is, as
  // movements are never rewritten, but the unit does not rely on it.
  if (movement.record().AccountKey != seen.record().AccountKey)
    return Outcome::failure(OpRead, BankMovementsArchive, MovementReadPosition, isam::Corrupt);
  const isam::Status deleted = movements.remove(key);
  if (deleted != isam::Ok) return Outcome::failure(OpDelete, BankMovementsArchive, MovementDeletePosition, deleted);
  // Credit and debit change places to undo the movement: one that debited 80.00 and brought the
  // balance to 180.00 is now applied as a credit of 80.00, giving 100.00 again.
  const Outcome balance = atCancellationPositions(UpdateAccountBalance(accounts, movement.record().AccountKey,
                                                                       Currency::fromDouble(movement.record().Credit),
                                                                       Currency::fromDouble(movement.record().Debit)));
  if (!balance.done()) return balance;
  if (movement.record().FromPaymentFlag == 1.0) {
    // The keys found before the locks are used here; reopenDueDates reads each again and tests
    // that it still names this movement.
    const Outcome customers = reopenDueDates(customerDues, customerKeys, key, CustomerDueArchive);
    if (!customers.done()) return customers;
    const Outcome suppliers = reopenDueDates(supplierDues, supplierKeys, key, SupplierDueArchive);
    if (!suppliers.done()) return suppliers;
  }
  // Deletion, balance and reopened due dates take effect together with this commit.
  if (!commitMade(session.commit(), OpDelete, BankMovementsArchive, MovementDeletePosition)) return Outcome::failure();
  return Outcome::success(key);
}

} // namespace zenfo
