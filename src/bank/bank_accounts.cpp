/*
 * Reads and maintains the bank accounts, each operation opening its own session and handing back
 * plain values or an outcome. Changing and deleting take the account's lock before the reads they
 * decide on, while registering takes no account lock and leaves it to the insert-only write to
 * keep keys unique. An entry holds only what the operator types, so balances never travel through
 * the windows: fillFromEntry lays an entry over a record, and bankAccountEntryOf takes one out of
 * it.
 */
#include "bank/bank_accounts.h"

#include "bank/bank_files.h"
#include "common/lookups/look_up.h"
#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/globals.h"
#include "common/own_changes.h"
#include "common/records/file_table.h"
#include "common/typed_text.h"

namespace zenfo {

namespace {

// These positions go into the failure reports to tell which step failed. ChangePosition and
// DeletePosition each serve several steps, which the operation and the archive reported with them
// tell apart.
constexpr int16_t BankAccountsCounterReadPosition = 1150;
constexpr int16_t BankAccountsCounterWritePosition = 1151;
constexpr int16_t BankAccountsInsertPosition = 1152;
constexpr int16_t ChangePosition = 1153;
constexpr int16_t DeletePosition = 1154;
constexpr int16_t ListReadPosition = 1155;
constexpr int16_t BankAccountLookupPosition = 1156;

const QString NoDescription = QStringLiteral("Non è stata inserita la descrizione ");

const auto NameIndex = BankAccounts::on<&BankAccountRecord::BankAccountName>;
const auto MovementAccountIndex = BankMovements::on<&BankMovementRecord::AccountKey>;

QString cashKey() { return QString::fromLatin1(CashAccountKey.data(), qsizetype(CashAccountKey.size())); }

// Fields 1 to 10 from the entry; the rest of `record` stays.
void fillFromEntry(BankAccountRecord& record, const BankAccountEntry& entry) {
  // Only the name is trimmed. findBankAccountName trims what it looks up as well, so surrounding
  // blanks do not hide a name already stored.
  record.BankAccountName = entry.name.trimmed();
  record.BankAddress = entry.address;
  record.BankCity = entry.city;
  record.BankAccountNumber = entry.accountNumber;
  record.AbiCode = entry.abi;
  record.CabCode = entry.cab;
  record.BankPhone = entry.phone;
  record.BankExtraLine = entry.extraLine;
  record.BankFax = entry.fax;
  record.BankNotes = entry.notes;
}

} // namespace

std::vector<BankAccountItem> listBankAccounts(CashAccountListed cash) {
  std::vector<BankAccountItem> items;
  WorkSession session;
  const WorkSession::File<BankAccountRecord> file = openBankAccounts(session);
  if (!file.ok()) return items;
  const QString cashAccount = cashKey();
  const isam::Status status = file.table.scan(NameIndex, std::nullopt, std::nullopt, Direction::Forward,
                                         [&](const Read<BankAccountRecord>& account) {
                                           // The cash account is told by its key, so renaming it
                                           // does not make it appear in lists that leave it out.
                                           if (cash == CashAccountListed::Yes || account.key != cashAccount)
                                             items.push_back({account.key, account.indexValue});
                                           return true;
                                         });
  // A scan that did not finish gives an empty list, so a caller never takes the accounts read so
  // far for all of them.
  if (!readFinished(status, file.table.archive(), ListReadPosition)) return {};
  // As a reader orders names, not as the name index keeps them.
  sortByName(items, [](const BankAccountItem& item) { return item.name; });
  return items;
}

// The values are matched by position, so their order must follow the fields of BankAccountEntry.
// Those fields are all QString, and two values swapped here would still compile.
BankAccountEntry bankAccountEntryOf(const BankAccountRecord& r) {
  return {r.BankAccountName, r.BankAddress, r.BankCity, r.BankAccountNumber, r.AbiCode,
          r.CabCode,         r.BankPhone,   r.BankExtraLine, r.BankFax,      r.BankNotes};
}

Lookup findBankAccountName(const QString& typed) {
  const QString name = typed.trimmed();
  // An empty name counts as free without opening the file; registerBankAccount and
  // changeBankAccount refuse it themselves.
  if (name.isEmpty()) return Lookup::NotFound;
  WorkSession session;
  const WorkSession::File<BankAccountRecord> file = openBankAccounts(session);
  if (!file.ok()) return Lookup::Failed; // the open was reported
  return lookUp(file.table.findBy<&BankAccountRecord::BankAccountName>(name), file.table, BankAccountLookupPosition);
}

// Typing " banca uno " for the listed "Banca Uno" gives "BANCA UNO" on both sides, so it is not a
// rename and the account's own name need not be taken for a duplicate.
bool isBankAccountRenamed(const QString& typed, const QString& listed) {
  return typed.trimmed().toUpper() != listed.left(30).trimmed().toUpper();
}

std::optional<BankAccountRecord> readBankAccount(const QString& key) {
  WorkSession session;
  const WorkSession::File<BankAccountRecord> file = openBankAccounts(session);
  if (!file.ok()) return std::nullopt;
  const Read<BankAccountRecord> read = file.table.find(key);
  if (lookUp(read, file.table, BankAccountLookupPosition) != Lookup::Found) return std::nullopt;
  return read.record();
}

Outcome registerBankAccount(const BankAccountEntry& entry) {
  // Refused before the session and the counter are touched, so an empty name uses up no number.
  if (entry.name.trimmed().isEmpty()) return Outcome::refusal(NoDescription, QString());
  WorkSession session;
  const WorkSession::File<BankAccountRecord> file = openBankAccounts(session);
  if (!file.ok()) return Outcome::failure();
  // A new record starts clear: balances 0 and the spare fields empty.
  BankAccountRecord account;
  fillFromEntry(account, entry);
  const Table<BankAccountRecord>& accounts = file.table;
  // Each pass raises the counter, so the loop ends at the latest when five digits are used up.
  for (;;) {
    const std::optional<int32_t> number = takeCounterNumber("conto", BankAccountsCounterReadPosition, BankAccountsCounterWritePosition);
    if (!number) return Outcome::failure();
    const QString key = QString::fromStdString(counterKey("conto", *number));
    // InsertOnly keeps an existing account from being overwritten. If number 12 turns out to be
    // taken, the status is Duplicate and the next pass tries a later number; any other error ends
    // the loop, since a new number would not cure it.
    const isam::Status status = accounts.put(key, account, isam::InsertOnly);
    if (status == isam::Ok) return Outcome::success(key);
    if (status != isam::Duplicate) return Outcome::failure(OpWrite, BankAccountsArchive, BankAccountsInsertPosition, status);
  }
}

Outcome changeBankAccount(const QString& key, const BankAccountEntry& loaded, const BankAccountEntry& typed) {
  if (typed.name.trimmed().isEmpty()) return Outcome::refusal(NoDescription, QString());
  // Names the account as the window loaded it, the name the operator knows, even when a new one
  // has been typed.
  const QString what = QStringLiteral("La scheda del conto corrente ") + loaded.name.trimmed();
  return saveOverChangesElsewhere(loaded, what, [&](const BankAccountEntry& base) -> SaveAttempt<BankAccountEntry> {
    // The session belongs to the single attempt, so the lock does not outlast it and none is held
    // while the operator is being asked.
    WorkSession session;
    const WorkSession::File<BankAccountRecord> file = openBankAccounts(session);
    if (!file.ok()) return {Outcome::failure()};
    if (const LockWait locked = lockBankAccount(session, key); !locked)
      return {Outcome::failure(OpRead, BankAccountsArchive, ChangePosition, locked.status)};
    const Table<BankAccountRecord>& accounts = file.table;
    // Re-read under the lock: a movement posted since the window loaded the account keeps its
    // effect on the balance, and the data saved by another window since are compared.
    const Read<BankAccountRecord> read = accounts.find(key);
    if (read.status() == isam::NotFound)
      return {Outcome::refusal(QStringLiteral("L'operazione non è stata effettuata"), QStringLiteral("Errore"))};
    if (!read) return {Outcome::failure(OpRead, BankAccountsArchive, ChangePosition, read.status())};
    const BankAccountEntry stored = bankAccountEntryOf(read.record());
    // Nothing is written when the stored data differ from the base; they go back without an
    // outcome, for the operator to be asked. Only the typed fields are compared, so a balance
    // moved by a posting raises no question.
    if (stored != base) return {std::nullopt, stored};
    BankAccountRecord account = read.record();
    // Starts from the record just read, which keeps its balances and spare fields. If this window
    // changed only the phone and another has saved a new city, the account ends up with both.
    fillFromEntry(account, withOwnChanges(loaded, typed, stored));
    const isam::Status status = accounts.put(read.key, account, isam::Rewrite);
    if (status != isam::Ok) return {Outcome::failure(OpWrite, BankAccountsArchive, ChangePosition, status)};
    return {Outcome::success(read.key)};
  });
}

Outcome deleteBankAccount(const QString& key) {
  WorkSession session;
  const WorkSession::File<BankAccountRecord> accountsFile = openBankAccounts(session);
  const WorkSession::File<BankMovementRecord> movementsFile = openBankMovements(session);
  if (!accountsFile.ok() || !movementsFile.ok()) return Outcome::failure();
  // The lock must come before the search for movements: without it a movement could be inserted
  // between the search and the removal, and would name an account that is gone.
  if (const LockWait locked = lockBankAccount(session, key); !locked)
    return Outcome::failure(OpRead, BankAccountsArchive, DeletePosition, locked.status);
  // One movement found under the account's key is enough to refuse, so the others are not read.
  const Read<BankMovementRecord> movement = movementsFile.table.find(MovementAccountIndex, key);
  if (movement)
    return Outcome::refusal(QStringLiteral("Il conto corrente non può essere cancellato perchè già movimentato"),
                            QString());
  // A movement that cannot be read may still name the account: nothing is deleted on doubt.
  if (movement.status() != isam::NotFound)
    return Outcome::failure(OpRead, BankMovementsArchive, DeletePosition, movement.status());
  const isam::Status status = accountsFile.table.remove(key);
  // An account already gone counts as deleted, since the result asked for is there; only other
  // errors are reported as a failure.
  if (status != isam::Ok && status != isam::NotFound)
    return Outcome::failure(OpDelete, BankAccountsArchive, DeletePosition, status);
  return Outcome::success(key);
}

} // namespace zenfo
