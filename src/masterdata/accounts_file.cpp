/*
 * Gives the chart windows their finds, writes and walks over the account table, which each
 * operation takes afresh from the working context. Finds hand their status back unreported, while
 * writes and walks report failures themselves and return a bool. Index walks share one helper; the
 * walk by name is built on top of them, collecting and sorting before it visits.
 */
#include "masterdata/accounts_file.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/text_too_long.h"
#include "common/typed_text.h"
#include "common/working_context.h"

#include <utility>
#include <vector>

namespace zenfo {

namespace {

// Where a walk of the chart that did not finish is reported.
constexpr int16_t WalkReadPosition = 65;

// With `fromStart` set, `from` is ignored. True means no read failed, not that every record was
// visited: a visitor that stops early also gives true, so a caller that stops because of its own
// error must remember that itself.
bool walkFrom(Accounts::Index index, const QString& from, bool fromStart, const AccountVisitor& visit) {
  const Accounts accounts = accountsTable();
  auto step = [&](const Read<AccountRecord>& read) { return visit(read.key, read.record()); };
  const isam::Status status = (fromStart ? accounts.walk(index, Direction::Forward, step)
                                     : accounts.walkFrom(index, from, Direction::Forward, step));
  // The walk ends past the last entry (1), or where `visit` stopped it (0).
  return status == isam::NotFound || readFinished(status, accounts.archive(), WalkReadPosition);
}

} // namespace

Accounts accountsTable() { return workingContext().table<AccountRecord>(); }

bool isChartEntry(const AccountRecord& record) {
  return record.AccountType == MastroKind || record.AccountType == ContoKind;
}

// The key is compared as a number, so leading zeros don't matter: "00012" is read as 12. Text that
// is not a number is never predefined.
bool isPredefinedAccountKey(const QString& key) {
  bool ok = false;
  const int number = key.trimmed().toInt(&ok);
  return ok && number <= PredefinedAccountCount;
}

std::optional<Outcome> notesTooLong(const Accounts& accounts, const AccountRecord& record) {
  const std::optional<TextTooLong> tooLong =
      textTooLong(accounts.storedLength(record), richTextCharacters(record.Notes));
  if (!tooLong) return std::nullopt;
  return Outcome::refusal(textTooLongMessage(*tooLong), TextTooLongTitle, QStringLiteral("RichTextBox1"));
}

QString accountKeyFor(int32_t number) { return QString::fromStdString(counterKey("conto", number)); }

Read<AccountRecord> findAccountByName(const QString& name) { return accountsTable().find(AccountNameIndex, name); }

Read<AccountRecord> findChartEntry(const QString& name) {
  Read<AccountRecord> read = findAccountByName(name);
  // A customer or supplier is turned into an empty read, while a failed read keeps its own status,
  // so callers can still tell failure from absence.
  if (read && !isChartEntry(read.record())) return {};
  return read;
}

Read<AccountRecord> readAccount(const QString& key) { return accountsTable().find(key); }

bool putAccount(const QString& key, const AccountRecord& record, isam::PutMode mode, int16_t putPosition,
                int16_t flushPosition) {
  const Accounts accounts = accountsTable();
  const isam::Status written = accounts.put(key, record, mode);
  ReportArchiveError(written, OpWrite, AccountsArchive, putPosition);
  // Only the put decides the result. Once it succeeds the record is written, so a failed flush
  // must not make the caller treat it as unsaved.
  if (written != 0) return false;
  ReportArchiveError(accounts.flush(), OpWrite, AccountsArchive, flushPosition);
  return true;
}

bool walkAccounts(Accounts::Index index, const QString& from, const AccountVisitor& visit) {
  return walkFrom(index, from, false, visit);
}

bool walkAllAccounts(Accounts::Index index, const AccountVisitor& visit) { return walkFrom(index, {}, true, visit); }

bool walkAccountsByName(const AccountVisitor& visit) {
  std::vector<std::pair<QString, AccountRecord>> entries;
  const bool whole = walkAllAccounts(AccountNameIndex, [&](const QString& key, const AccountRecord& record) {
    entries.emplace_back(key, record);
    return true;
  });
  // Nothing has been visited yet at this point, so a failed read never gives the visitor a partial
  // list.
  if (!whole) return false;
  sortByName(entries, [](const std::pair<QString, AccountRecord>& entry) { return entry.second.AccountName; });
  for (const auto& [key, record] : entries)
    if (!visit(key, record)) break;
  return true;
}

} // namespace zenfo
