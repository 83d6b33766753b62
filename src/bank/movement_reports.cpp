/*
 * Turns bank movements into grid rows and printed lines, each with the balance reached after it.
 * Two walks do the reading, one over a single account and one over the whole file by date; they
 * add up the balance and hand each movement to a visitor. The list and print functions pass
 * visitors that leave out movements before the start date, after the walk has counted them. A
 * visitor returns false to stop, and the function that passed it then discards what it gathered,
 * so a result with a wrong or partial balance is not handed on.
 */
#include "bank/movement_reports.h"

#include "bank/bank_files.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/lookups/name_cache.h"
#include "common/numbers.h"
#include "common/progress.h"
#include "common/report/print_columns.h"
#include "common/report/report_pager.h"
#include "common/working_context.h"

#include <map>

namespace zenfo {

namespace {

constexpr int DescriptionLength = 40;  // what the movement windows let the operator type
constexpr int NameLength = 30;         // what the account windows let the operator type

const QChar Macron = QChar(0x00AF);

constexpr QStringView MovementAmountPattern = u"###,##0.00";

QString shownAmount(Currency amount) { return formatNumber(amount, MovementAmountPattern); }

// An amount right-aligned in `width` columns, or `zeroWidth` blanks when it is zero.
QString movementAmount(Currency amount, int width, int zeroWidth) {
  return amount.isZero() ? QString(zeroWidth, u' ')
                         : amountColumn(amount, MovementAmountPattern, width, ZeroAmount::Written);
}

QString dateAndDescription(const BankMovementRecord& movement) {
  // The text is cut to 40 and padded to 41, so at least one blank follows it. With the ten
  // characters of the date and its blank, the amounts start after column 52.
  return keyToDateText(movement.MovementDate) + u' ' +
         movement.MovementDescription.left(DescriptionLength).leftJustified(DescriptionLength + 1, u' ');
}

Currency debitOf(const BankMovementRecord& m) { return Currency::fromDouble(m.Debit); }
Currency creditOf(const BankMovementRecord& m) { return Currency::fromDouble(m.Credit); }

QString printDate() { return currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Where a walk of the movements that did not finish is reported.
constexpr int16_t MovementsReadPosition = 8511;

// The lowest date, and the width of the date that follows the account in its index.
const QString LowestDate = QStringLiteral("00000000");

} // namespace

QStringList movementGridRow(const BankMovementRecord& movement, Currency balance) {
  // Zero debit and credit give an empty cell, while the balance goes through shownAmount directly
  // and shows its zero.
  const auto shownUnlessZero = [](Currency amount) { return amount.isZero() ? QString() : shownAmount(amount); };
  return {keyToDateText(movement.MovementDate), movement.MovementDescription, shownUnlessZero(debitOf(movement)),
          shownUnlessZero(creditOf(movement)), shownAmount(balance)};
}

QStringList accountMovementHeadingLines(const QString& date, const QString& accountName, const QString& companyName) {
  const QString rule(94, Macron);
  // The titles end where the columns of accountMovementLine end: "Dare" at 66 (52 + 14), "Avere"
  // at 80 and "Saldo" at 94, the length of the rule. A changed width there needs the blanks here
  // changed too.
  return {rule, QStringLiteral("Data: ") + date + QString(20, u' ') + accountName.left(NameLength), companyName, rule,
          QStringLiteral("Data       Descrizione") + QString(40, u' ') + QStringLiteral("Dare         Avere         Saldo")};
}

QString accountMovementLine(const BankMovementRecord& movement, Currency balance) {
  // The zero balance may be left out altogether because it is the last column and nothing after it
  // would shift.
  return dateAndDescription(movement) + movementAmount(debitOf(movement), 14, 14) +
         movementAmount(creditOf(movement), 14, 14) + movementAmount(balance, 14, 0);
}

QStringList cashBookHeadingLines(bool withReference, const QString& companyName) {
  // With names the rule covers the 90 columns up to the balance, two blanks and a name of 30: 122.
  const QString rule(withReference ? 122 : 94, Macron);
  QString columns = QStringLiteral("Data       Descrizione") + QString(38, u' ') +
                    QStringLiteral("Dare         Avere       Saldo");
  if (withReference) columns += QStringLiteral("  Riferimento");
  return {rule, QString(46, u' ') + QStringLiteral("MOVIMENTI CASSA"), companyName, rule, columns};
}

QString cashBookLine(const BankMovementRecord& movement, Currency balance, const std::optional<QString>& accountName) {
  // A movement has one amount and one zero, so the pair takes 12 + 14 = 26 columns whichever side
  // is filled. A debit then ends at 64, a credit at 78 and the balance at 90, under their titles.
  // With both amounts filled the balance would end at 88.
  QString line = dateAndDescription(movement) + movementAmount(debitOf(movement), 12, 14) +
                 movementAmount(creditOf(movement), 12, 14) + movementAmount(balance, 12, 12);
  if (accountName) line += QStringLiteral("  ") + accountName->left(NameLength);
  return line;
}

bool walkAccountMovements(const QString& accountKey, const std::optional<QString>& toKey, const MovementVisit& visit) {
  WorkSession session;
  const WorkSession::File<BankMovementRecord> file = openBankMovements(session);
  if (!file.ok()) return false;
  // An empty key belongs to no account: the walk succeeds without a visit, but a file that did not
  // open has already failed above.
  if (accountKey.isEmpty()) return true;
  Currency balance;
  // The account's five digits followed by the movement date's eight; up to a date, the dated
  // movements up to it.
  const KeyRange range = toKey ? KeyRange::withPrefix(accountKey, LowestDate, *toKey)
                               : KeyRange::withPrefix(accountKey, int(LowestDate.size()));
  const isam::Status status = file.table.scan(BankMovements::on<&BankMovementRecord::AccountDateKey>, range, Direction::Forward,
                           [&](const Read<BankMovementRecord>& read) {
                             // A record in the key range whose own AccountKey differs is passed
                             // over and leaves the balance as it was.
                             if (read.record().AccountKey != accountKey) return true;
                             // The balance is updated before the visit, so the visitor sees it
                             // with this movement included: a debit of 100.00 followed by a credit
                             // of 30.00 is visited with 100.00 and then 70.00.
                             balance += debitOf(read.record()) - creditOf(read.record());
                             return visit(read.record(), balance);
                           });
  // A visitor that stops early must keep its own reason, as the callers do with
  // progress.cancelled() and names.failed(); this result tells of the reading.
  return readFinished(status, file.table.archive(), MovementsReadPosition);
}

bool walkMovementsByDate(const QString& toKey, const MovementVisit& visit) {
  WorkSession session;
  const WorkSession::File<BankMovementRecord> file = openBankMovements(session);
  if (!file.ok()) return false;
  Currency balance;
  // There is no lower bound because the balance starts at zero: beginning at a later date would
  // leave out what came before. A caller that wants a range skips the early movements in its
  // visitor.
  const isam::Status status = file.table.scan(BankMovements::on<&BankMovementRecord::MovementDate>, std::nullopt, KeyText(toKey),
                           Direction::Forward, [&](const Read<BankMovementRecord>& read) {
                             balance += debitOf(read.record()) - creditOf(read.record());
                             return visit(read.record(), balance);
                           });
  return readFinished(status, file.table.archive(), MovementsReadPosition);
}

std::vector<QStringList> accountMovementRows(const QString& accountKey) {
  std::vector<QStringList> rows;
  const bool whole = walkAccountMovements(accountKey, std::nullopt, [&](const BankMovementRecord& movement, Currency balance) {
    rows.push_back(movementGridRow(movement, balance));
    return true;
  });
  // Rows collected before a read error are thrown away.
  return whole ? rows : std::vector<QStringList>();
}

namespace {

// The accounts' names of one list or print, each read once from the bank accounts, opened for
// it: blank for an account the file lacks. A name that cannot be read, or a file that did not
// open (reported by the open), gives nothing, and the list or print ends.
class AccountNames {
 public:
  AccountNames() : file_(openBankAccounts(session_)) {
    // When the file did not open, names_ stays empty, which makes failed() true and every lookup
    // return nothing.
    if (file_.ok()) names_.emplace(file_.table, MovementsReadPosition);
  }
  // An empty optional means failure and must stop the walk; an account that is merely absent gives
  // a blank name, which is a valid answer.
  std::optional<QString> operator()(const QString& key) { return names_ ? (*names_)(key) : std::nullopt; }
  bool failed() const { return !names_ || names_->failed(); }

 private:
  // The order of these members matters: file_ is opened from session_, and names_ works on the
  // table of file_. Members are built in this order and destroyed in reverse, so the session
  // outlives both.
  WorkSession session_;
  WorkSession::File<BankAccountRecord> file_;
  std::optional<NameCache<BankAccountRecord, &BankAccountRecord::BankAccountName>> names_;
};

} // namespace

std::vector<CashBookRow> ListMovementsInRange(const QString& fromKey, const QString& toKey) {
  std::vector<CashBookRow> rows;
  AccountNames names;
  const bool whole = walkMovementsByDate(toKey, [&](const BankMovementRecord& movement, Currency balance) {
    // Keys in yyyymmdd form compare as text in date order. An earlier movement is already in the
    // balance here, so it is skipped by continuing, not by stopping.
    if (movement.MovementDate < fromKey) return true;
    const std::optional<QString> name = names(movement.AccountKey);
    if (!name) return false;
    rows.push_back({movementGridRow(movement, balance), *name});
    return true;
  });
  // Both tests are needed: the first covers the movements, the second a stop caused by a name.
  return whole && !names.failed() ? rows : std::vector<CashBookRow>();
}

std::optional<ReportLines> composeAccountMovements(const QString& accountKey, const QString& accountName,
                                                   const QString& startDate, const QString& endDate) {
  const Hourglass busy;
  Progress progress(QStringLiteral("Stampa movimenti c/c e cassa contante"));
  ReportLines lines;
  const QStringList heading = accountMovementHeadingLines(printDate(), accountName, CompanyReadRecord.CompanyName);
  // The heading is built once and the page number ignored, so every page repeats the same date,
  // name and company.
  ReportPager pager(lines, [&](int) { return heading; }, heading.front());
  pager.begin();
  const QString fromKey = DateToKey(startDate);
  const bool whole =
      walkAccountMovements(accountKey, DateToKey(endDate), [&](const BankMovementRecord& movement, Currency balance) {
        if (movement.MovementDate >= fromKey) pager.printLine(accountMovementLine(movement, balance));
        // The step is taken for movements before the start date too, since they are read as well,
        // and its result lets a cancel stop the walk.
        return progress.step();
      });
  // Cancelling is tested by itself because it stops the walk from the visitor and is not a read
  // error.
  if (progress.cancelled() || !whole) return std::nullopt;
  return lines;
}

std::optional<ReportLines> composeCashBook(const QString& startDate, const QString& endDate, bool withReference) {
  const Hourglass busy;
  Progress progress(QStringLiteral("Stampa movimenti cassa"));
  ReportLines lines;
  const QStringList heading = cashBookHeadingLines(withReference, CompanyReadRecord.CompanyName);
  ReportPager pager(lines, [&](int) { return heading; }, heading.front());
  pager.begin();
  const QString fromKey = DateToKey(startDate);
  // The accounts are opened in either case, but a failure here matters only when names are
  // printed, as the final test shows.
  AccountNames names;
  const bool whole = walkMovementsByDate(DateToKey(endDate), [&](const BankMovementRecord& movement, Currency balance) {
    if (movement.MovementDate < fromKey) return progress.step();
    std::optional<QString> name;
    // Without the reference the lookup is skipped and name stays empty, which makes cashBookLine
    // leave the column out. With it, an empty result is a failed read and ends the walk.
    if (withReference && !(name = names(movement.AccountKey))) return false;
    pager.printLine(cashBookLine(movement, balance, name));
    return progress.step();
  });
  // A name that could not be read ends the print as a movement that could not be read does.
  if (progress.cancelled() || !whole || (withReference && names.failed())) return std::nullopt;
  return lines;
}

} // namespace zenfo
