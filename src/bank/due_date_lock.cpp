/*
 * Locks a due date in "sd" with 32 for DueBook::Customers, in "sf" with 33 otherwise.
 */
#include "bank/due_date_lock.h"

namespace zenfo {

DueDateLock::DueDateLock(DueBook book, const QString& key)
    : HeldRecordLock(book == DueBook::Customers ? "sd" : "sf", key, QStringLiteral("La scadenza ") + key,
                     book == DueBook::Customers ? 32 : 33) {}

} // namespace zenfo
