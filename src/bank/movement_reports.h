// The movements on screen and in print with a running balance: one account's by date, and the
// cash book of every account by date over a range. The balance is counted from the movements
// themselves, starting at zero; an account's stored balance is never read here. Rows and lines
// are plain functions of a movement and the balance after it; the walks read only what they list
// and what the balance needs.
#pragma once

#include "common/currency.h"
#include "common/records/bank_records.h"
#include "common/report/report_lines.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

// The cells of a grid row: "Data" as "dd/mm/yyyy", "Descrizione", "Dare" and "Avere" in
// "###,##0.00" (empty when zero), "Saldo" always shown; a wider amount is never cut.
QStringList movementGridRow(const BankMovementRecord& movement, Currency balance);

// A movement as the cash book shows it: its row with "Riferimento", the name of its account.
struct CashBookRow {
  QStringList cells;  // movementGridRow
  QString accountName;
};

// One account's printed page heading: rule of 94 macrons (U+00AF), "Data: " with the date and
// the account's name (30 characters at most), the company, the rule, the column heading.
QStringList accountMovementHeadingLines(const QString& date, const QString& accountName, const QString& companyName);
// The date, the description in 41 columns, debit and credit right-aligned in 14 (blanks for
// zero), the balance in 14 and nothing at all when it is zero.
QString accountMovementLine(const BankMovementRecord& movement, Currency balance);

// The cash book's page heading: rule of 94 macrons (122 with the account names), 46 blanks and
// "MOVIMENTI CASSA", the company, the rule, the column heading of 90 characters (103 with
// "Riferimento").
QStringList cashBookHeadingLines(bool withReference, const QString& companyName);
// The date, the description in 41 columns, a non-zero debit and credit in 12 and a zero one as
// 14 blanks, the balance in 12 (blanks when zero), then, when given, two blanks and the name.
QString cashBookLine(const BankMovementRecord& movement, Currency balance,
                     const std::optional<QString>& accountName = std::nullopt);

// A movement read with the running balance after it; false stops the walk.
using MovementVisit = std::function<bool(const BankMovementRecord& movement, Currency balance)>;

// The movements of the account `accountKey` by date, up to `toKey` (yyyymmdd, included) when
// given, on the index of account and date. False when the movements could not be read to the end
// (reported; a failed open by the open): what was visited is then part of them.
[[nodiscard]]
bool walkAccountMovements(const QString& accountKey, const std::optional<QString>& toKey, const MovementVisit& visit);

// Every movement by date from the first of the file up to `toKey` (included), the balance over
// every account. False as for walkAccountMovements.
[[nodiscard]] bool walkMovementsByDate(const QString& toKey, const MovementVisit& visit);

// The rows of every movement of the account `accountKey`; none for an empty key, and none when
// the movements could not be read whole (reported).
std::vector<QStringList> accountMovementRows(const QString& accountKey);

// The cash book's rows from `fromKey` to `toKey` (yyyymmdd, both included), the movements before
// the range counted in the balance and not listed; a start after the end lists nothing. An
// account the bank accounts lack has an empty name; movements or a name that could not be read
// (reported) list nothing.
std::vector<CashBookRow> ListMovementsInRange(const QString& fromKey, const QString& toKey);

// One account's movements printed from `startDate` to `endDate` ("dd/mm/yyyy", both included),
// the balance of the earlier ones carried into the first line; composed under the hourglass with
// a step of the progress "Stampa movimenti c/c e cassa contante" for each movement read. Nothing
// when the operator cancelled (a cancelled print goes nowhere) or when the movements could not be
// read whole (reported): no page carries a balance of part of them.
[[nodiscard]] std::optional<ReportLines> composeAccountMovements(const QString& accountKey, const QString& accountName,
                                                   const QString& startDate, const QString& endDate);

// The cash book printed over the range, with the account names when asked (printed on landscape
// pages, which the window sets up); its progress is "Stampa movimenti cassa".
[[nodiscard]]
std::optional<ReportLines> composeCashBook(const QString& startDate, const QString& endDate, bool withReference);

} // namespace zenfo
