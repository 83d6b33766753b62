// The lines of the movement cancellation's list: every account's movements from a date on, in
// date order, each line ending in the movement's key.
#pragma once

#include "common/records/bank_records.h"

#include <QString>
#include <QStringList>

namespace zenfo {

// "Data", 20 blanks, "Descrizione", 107 blanks, "Dare", 19 blanks, "Avere".
QString movementListHeading();
// The date "dd/mm/yyyy", a blank, the description padded to 41, Dare and Avere right-aligned in
// 12 each ("###,##0.00", blanks for 0; a wider amount widens the line), eight blanks, the key.
QString movementListLine(const QString& key, const BankMovementRecord& movement);
// The key a line ends in.
QString movementKeyOfLine(const QString& line);

// The lines of every movement dated on or after `dateKey` (yyyymmdd); none when the movements
// could not be read whole (reported).
QStringList movementLinesFrom(const QString& dateKey);

} // namespace zenfo
