// The chart of accounts "pc" of the company and year in use, as the chart windows read it: the
// kinds and sides of its records, its indexes, and finds and walks through the shared handle
// "pc" (open since the company choice). Every call returns its status; none reports a
// failure, which is the caller's to report or to pass over.
#pragma once

#include "common/forms/outcome.h"
#include "common/records/account_record.h"
#include "common/records/table.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace zenfo {

// AccountType.
inline const QString MastroKind = QStringLiteral("m");
inline const QString ContoKind = QStringLiteral("cc");
inline const QString CustomerKind = QStringLiteral("c");
inline const QString SupplierKind = QStringLiteral("f");
inline const QString AgentKind = QStringLiteral("ag");  // read by the withholding windows, written by none

using Accounts = Table<AccountRecord>;

// The indexes of "pc" the chart windows walk.
inline constexpr Accounts::Index AccountNameIndex = Accounts::on<&AccountRecord::AccountName>;
inline constexpr Accounts::Index AccountTypeIndex = Accounts::on<&AccountRecord::AccountType>;
inline constexpr Accounts::Index FullAccountCodeIndex = Accounts::on<&AccountRecord::FullAccountCode>;

// The archive code "pc" is reported under ("piano conti").
inline constexpr int16_t AccountsArchive = 1;

// "pc" of the working context.
Accounts accountsTable();

// The refusal of a party record that its notes make too long to keep (text_too_long.h: the text
// too long and how long it may be, the focus to the notes "RichTextBox1"); nothing when it fits.
[[nodiscard]] std::optional<Outcome> notesTooLong(const Accounts& accounts, const AccountRecord& record);

// A mastro or a conto, the two kinds the chart windows register; customers and suppliers
// belong to the party windows.
bool isChartEntry(const AccountRecord& record);

// Keys "00001" to "00049" belong to the predefined accounts, which are never deleted.
bool isPredefinedAccountKey(const QString& key);

// The key of account number n: five digits with leading zeros.
QString accountKeyFor(int32_t number);

// Exact find of `name` on the name index.
Read<AccountRecord> findAccountByName(const QString& name);

// The mastro or conto of that exact name; status 1 when the name is not in the chart or names
// a customer or supplier.
Read<AccountRecord> findChartEntry(const QString& name);

// Find on the primary key.
Read<AccountRecord> readAccount(const QString& key);

// Puts `record` under `key` with `mode` and flushes the file, each call reported at its
// position (operation 4, "piano conti"). False when the put failed; a failed flush is reported
// and no more.
[[nodiscard]] bool putAccount(const QString& key, const AccountRecord& record, isam::PutMode mode, int16_t putPosition,
                int16_t flushPosition);

// Reads the records of `index` in its order, starting at the first entry not before `from`,
// and hands each to `visit` until the end or until visit returns false. Positioned with a find,
// so `from` itself comes first when it is there; an empty `from` is the first entry (Table::startAt). False when a read failed (reported): what was
// visited is then part of the chart, and makes no list or print.
using AccountVisitor = std::function<bool(const QString& key, const AccountRecord& record)>;
[[nodiscard]] bool walkAccounts(Accounts::Index index, const QString& from, const AccountVisitor& visit);
// The same from the index's first entry.
[[nodiscard]] bool walkAllAccounts(Accounts::Index index, const AccountVisitor& visit);
// Every entry in the order a reader expects of names (compareNames: letter case and accents do
// not separate names), for the lists and prints in name order. The whole chart is read first,
// then visited.
[[nodiscard]] bool walkAccountsByName(const AccountVisitor& visit);

} // namespace zenfo
