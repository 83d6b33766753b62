// The chart of accounts "pc" of the company and year in use, as the chart windows read it: the
// kinds and sides of its records, its indexes, and finds and walks through the shared handle
// AccountFile (open since the company choice). Every call leaves its status in IsamStatus and
// fills AccountReadRecord as the reads of every other window do; none reports a failure, which
// is the caller's to report or to pass over.
#pragma once

#include "common/records/account_record.h"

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

// AccountSide of a mastro and of its conti.
inline const QString CostsSide = QStringLiteral("c");
inline const QString RevenuesSide = QStringLiteral("r");

// The indexes of "pc", numbered by their field.
inline constexpr int AccountNameIndex = 1;
inline constexpr int AccountTypeIndex = 11;
inline constexpr int FullAccountCodeIndex = 13;

// The archive code "pc" is reported under ("piano conti").
inline constexpr int16_t AccountsArchive = 1;

// A mastro or a conto, the two kinds the chart windows register; customers and suppliers
// belong to the party windows.
bool isChartEntry(const AccountRecord& record);

// Keys "00001" to "00049" belong to the predefined accounts, which are never deleted.
bool isPredefinedAccountKey(const QString& key);

// The key of account number n: five digits with leading zeros.
QString accountKeyFor(int32_t number);

// Exact find of `name` on the name index into AccountReadRecord; the found record's key, or
// nothing (IsamStatus says why).
std::optional<QString> findAccountByName(const QString& name);

// The key of the mastro or conto of that exact name; nothing when the name is not in the chart
// or names a customer or supplier.
std::optional<QString> findChartEntry(const QString& name);

// Find on the primary key into AccountReadRecord.
bool readAccount(const QString& key);

// Puts AccountWriteRecord under `key` with `mode` (isam::PutMode) and flushes the file, each
// call reported at its position (operation 4, "piano conti"). False when the put failed; a
// failed flush is reported and no more.
bool putAccountWriteRecord(const QString& key, int mode, int16_t putPosition, int16_t flushPosition);

// Reads the records of `index` in its order, starting at the first entry not before `from`,
// and hands each to `visit` (a copy: visit may read "pc" itself) until a read fails or visit
// returns false. Positioned with a find, so `from` itself comes first when it is there.
using AccountVisitor = std::function<bool(const QString& key, const AccountRecord& record)>;
void walkAccounts(int index, const QString& from, const AccountVisitor& visit);
// The same from the index's first entry.
void walkAllAccounts(int index, const AccountVisitor& visit);

} // namespace zenfo
