/*
 * Builds a balance list as plain text in two sections, the bank accounts and then the cash
 * account, the second total carrying on from the first. The line builders share the same two
 * column widths, which keeps names, rules and amounts aligned in a fixed font. accountBalanceLines
 * gathers names and amounts in one scan, sorts them, and only then formats, so a scan that breaks
 * off never yields a total over part of the accounts.
 */
#include "bank/account_balances.h"

#include "bank/bank_files.h"
#include "common/archive_errors.h"
#include "common/report/print_columns.h"
#include "common/records/file_table.h"
#include "common/typed_text.h"

namespace zenfo {

namespace {

constexpr int NameWidth = 31;
constexpr int AmountWidth = 12;
constexpr QStringView BalancePattern = u"###,##0.00";
// Where a read the balances cannot do without is reported when it does not finish.
constexpr int16_t BalancesReadPosition = 8513;

QString balanceColumn(Currency amount) { return amountColumn(amount, BalancePattern, AmountWidth, ZeroAmount::Written); }

// Both fields are converted before they are added, so the sum and the totals built on it follow
// Currency's arithmetic, not that of doubles.
Currency shownBalance(const BankAccountRecord& account) {
  return Currency::fromDouble(account.Balance) + Currency::fromDouble(account.ExtraBalance);
}

void closeSection(QStringList& lines, Currency total) {
  lines << balanceRuleLine() << balanceTotalLine(total) << QString();
}

} // namespace

QString balanceHeading() { return QString(37, u' ') + QStringLiteral("Saldo"); }

// leftJustified pads but does not cut: a name of 10 characters gets 21 blanks, while one longer
// than 31 pushes its amount to the right.
QString balanceLine(const QString& name, Currency amount) {
  return name.leftJustified(NameWidth, u' ') + balanceColumn(amount);
}

QString balanceRuleLine() { return QString(NameWidth, u' ') + QString(AmountWidth, u'-'); }

QString balanceTotalLine(Currency total) { return QString(NameWidth, u' ') + balanceColumn(total); }

QStringList accountBalanceLines() {
  QStringList lines;
  WorkSession session;
  const WorkSession::File<BankAccountRecord> file = openBankAccounts(session);
  // A missing file is made by its open: one that does not open (reported) lists nothing.
  if (!file.ok()) return {};
  const Table<BankAccountRecord>& accounts = file.table;
  const QString cashKey = QString::fromLatin1(CashAccountKey.data(), qsizetype(CashAccountKey.size()));
  Currency total;
  std::vector<std::pair<QString, Currency>> balances;
  const isam::Status status = accounts.scan(BankAccounts::on<&BankAccountRecord::BankAccountName>, std::nullopt, std::nullopt,
                                       Direction::Forward, [&](const Read<BankAccountRecord>& account) {
                                         // The cash account is recognised by its key, not its
                                         // name, and kept out of the bank total; returning true
                                         // only moves the scan on to the next account.
                                         if (account.key == cashKey) return true;
                                         const Currency amount = shownBalance(account.record());
                                         balances.push_back({account.indexValue, amount});
                                         total += amount;
                                         return true;
                                       });
  if (!readFinished(status, accounts.archive(), BalancesReadPosition)) return {};
  // As a reader orders names, not as the name index keeps them.
  sortByName(balances, [](const std::pair<QString, Currency>& one) { return one.first; });
  for (const auto& [name, amount] : balances) lines << balanceLine(name, amount);
  // Closed even when no bank account was found, so the overview then still starts with a rule and
  // a total.
  closeSection(lines, total);
  const Read<BankAccountRecord> cash = accounts.find(cashKey);
  // A missing cash account is a normal case and keeps the bank section. Another status goes
  // through the same check as the scan, and a read that did not finish drops the lines already
  // built.
  if (cash.status() != isam::Ok && cash.status() != isam::NotFound &&
      !readFinished(cash.status(), accounts.archive(), BalancesReadPosition))
    return {};
  if (!cash) return lines;
  const Currency amount = shownBalance(cash.record());
  lines << balanceLine(cash.record().BankAccountName, amount);
  // The bank total is carried on: banks of 100.00 and 50.00 close the first section at 150.00, and
  // cash of 20.00 closes this one at 170.00.
  closeSection(lines, total + amount);
  return lines;
}

} // namespace zenfo
