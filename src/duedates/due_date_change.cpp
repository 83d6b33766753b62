/*
 * Changes or deletes one stored due date while its record lock is held. Both operations pass
 * through one helper that opens the book, takes the lock, runs the work and lets the lock go, so
 * the record is read or removed only once the lock is granted. The checks on the typed amount and
 * date come before the helper, so a refused entry opens no book.
 */
#include "duedates/due_date_change.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/due_date_lock.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/work_session.h"

namespace zenfo {

namespace {

Outcome notDone() { return Outcome::refusal(QStringLiteral("L'operazione non è stata effettuata"), ErrorTitle); }

// Where the two books differ in their report positions.
struct Book {
  int16_t readPosition;
  int16_t rewritePosition;
};

const Book& bookOf(DueBook book) {
  static const Book customers{1801, 1802};
  static const Book suppliers{1805, 1806};
  return book == DueBook::Customers ? customers : suppliers;
}

// Runs `work` on the due date `key`, its book open and the due date locked; the lock is let go
// before the book closes, which would drop it anyway.
template <typename Work>
Outcome underLock(DueBook book, const QString& key, Work work) {
  WorkSession session;
  if (!session.useDueBook(book)) return Outcome::failure(); // the open was reported
  const Table<DueDateRecord> dues = dueBookTable(book);
  // This value stands when the lock is not granted: the work never runs and nothing is written.
  Outcome outcome = Outcome::failure();
  if (lockDueDate(dues, key)) {
    outcome = work(dues, bookOf(book));
    unlockDueDate(dues, key);
  }
  return outcome;
}

// A field that holds only its mask counts as empty, as one of blanks does.
bool changeDateMissing(const QString& text) {
  return text.trimmed().isEmpty() || text == YearDateMask || text == QLatin1String("__/__/____");
}

} // namespace

Outcome rewriteDueDate(const DueDateChange& change) {
  if (change.amount.isZero())
    return Outcome::refusal(QStringLiteral("Non è stato inserito l'importo"), ErrorTitle, QStringLiteral("Text2"));
  if (changeDateMissing(change.dueDate))
    return Outcome::refusal(QStringLiteral("Non è stata inserita la data"), ErrorTitle, QStringLiteral("text3"));
  const QString dueDate = DateToKey(change.dueDate);
  return underLock(change.book, change.key, [&](const Table<DueDateRecord>& dues, const Book& files) {
    Read<DueDateRecord> read = dues.find(change.key);
    // Answered before the error report, because a record deleted before the lock was granted is an
    // ordinary refusal and not a read error.
    if (read.status() == isam::NotFound) return notDone();
    ReportArchiveError(read.status(), OpRead, dues.archive(), files.readPosition);
    if (!read) return Outcome::failure();
    DueDateRecord due = read.record();
    due.DueAmount = change.amount.toDouble();
    due.DueDate = dueDate;
    // The index of party and due date is built on this field, so it must change together with
    // DueDate: party "00050" due on 20/11/2015 gives "0005020151120". Left as it was, the record
    // would still be listed under its old date.
    due.PartyDueKey = due.PartyKey + dueDate;
    const isam::Status status = dues.put(change.key, due, isam::Rewrite);
    ReportArchiveError(status, OpWrite, dues.archive(), files.rewritePosition);
    return status == isam::Ok ? Outcome::success(change.key) : Outcome::failure();
  });
}

Outcome removeDueDate(DueBook book, const QString& key) {
  return underLock(book, key, [&](const Table<DueDateRecord>& dues, const Book&) {
    return dues.remove(key) == isam::Ok ? Outcome::success(key) : notDone();
  });
}

} // namespace zenfo
