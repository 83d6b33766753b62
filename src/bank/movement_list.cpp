/*
 * Builds the fixed-width text lines of the movement list and takes the key back out of a line.
 * movementLinesFrom reads "cx" by date and turns each record into a line with movementListLine;
 * movementKeyOfLine undoes the last part of that layout. The two must change together, since the
 * key is found by its place at the end of the line.
 */
#include "bank/movement_list.h"

#include "bank/bank_files.h"
#include "common/archive_errors.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/report/print_columns.h"

namespace zenfo {

namespace {

// Where a list that could not be read whole is reported.
constexpr int16_t MovementListReadPosition = 8512;

QString movementListAmount(double value) { return amountColumn(Currency::fromDouble(value), u"###,##0.00", 12); }

} // namespace

QString movementListHeading() {
  return QStringLiteral("Data") + QString(20, u' ') + QStringLiteral("Descrizione") + QString(107, u' ') +
         QStringLiteral("Dare") + QString(19, u' ') + QStringLiteral("Avere");
}

QString movementListLine(const QString& key, const BankMovementRecord& movement) {
  return keyToDateText(movement.MovementDate) + u' ' + movement.MovementDescription.leftJustified(41, u' ') +
         movementListAmount(movement.Debit) + movementListAmount(movement.Credit) + QString(8, u' ') + key;
}

// A key may have at most eight characters. A shorter one, such as "123", is cut out with five of
// the blanks before it, which trimmed() removes.
QString movementKeyOfLine(const QString& line) { return line.right(8).trimmed(); }

QStringList movementLinesFrom(const QString& dateKey) {
  QStringList lines;
  WorkSession session;
  const WorkSession::File<BankMovementRecord> file = openBankMovements(session);
  if (!file.ok()) return lines;
  const isam::Status status = file.table.scan(BankMovements::on<&BankMovementRecord::MovementDate>, dateKey, std::nullopt,
                                         Direction::Forward, [&](const Read<BankMovementRecord>& movement) {
                                           lines << movementListLine(movement.key, movement.record());
                                           return true;
                                         });
  // Lines gathered before a read error are dropped, so a partial list is not passed off as the
  // whole.
  return readFinished(status, file.table.archive(), MovementListReadPosition) ? lines : QStringList();
}

} // namespace zenfo
