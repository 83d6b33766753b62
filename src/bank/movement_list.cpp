#include "bank/movement_list.h"

#include "bank/bank_files.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/numbers.h"

namespace zenfo {

namespace {

QString amountColumn(double value) {
  const Currency amount = Currency::fromDouble(value);
  return amount.isZero() ? QString(12, u' ') : formatNumber(amount, u"###,##0.00").rightJustified(12, u' ');
}

} // namespace

QString movementListHeading() {
  return QStringLiteral("Data") + QString(20, u' ') + QStringLiteral("Descrizione") + QString(107, u' ') +
         QStringLiteral("Dare") + QString(19, u' ') + QStringLiteral("Avere");
}

QString movementListLine(const QString& key, const BankMovementRecord& movement) {
  return keyToDateText(movement.MovementDate) + u' ' + movement.MovementDescription.leftJustified(41, u' ') +
         amountColumn(movement.Debit) + amountColumn(movement.Credit) + QString(8, u' ') + key;
}

QString movementKeyOfLine(const QString& line) { return line.right(8).trimmed(); }

QStringList movementLinesFrom(const QString& dateKey) {
  QStringList lines;
  const BankFile file("cx");
  if (!file.ok()) return lines;
  BankMovements(file).scan(BankMovements::on<&BankMovementRecord::MovementDate>, dateKey, std::nullopt,
                           Direction::Forward, [&](const Read<BankMovementRecord>& movement) {
                             lines << movementListLine(movement.key, movement.record);
                             return true;
                           });
  return lines;
}

} // namespace zenfo
