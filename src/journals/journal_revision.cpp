/*
 * Loads a registered sales or purchase document back into an editable entry, then checks that it
 * still stands as loaded before it is replaced or deleted. The work is written once as templates
 * over a book type, and the functions outside the unnamed namespace pick SalesBook or PurchaseBook
 * from the side or from the journal table's type. LoadedRegistration carries the state between the
 * steps: the keyed journal lines and due dates read at load time are compared with a fresh read,
 * and their keys then name the records to delete. Callers therefore load first, ask
 * revisionBlocked, and remove only after changedSinceLoaded has found no change under the lock.
 */
#include "journals/journal_revision.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/lookups/look_up.h"
#include "common/numbers.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "journals/journal_books.h"
#include "journals/journal_mechanics.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

// Where the due dates of a document that could not be read are reported.
constexpr int16_t DueDatesReadPosition = 603;
constexpr int16_t TypedLinesReadPosition = 604;
constexpr int16_t PartyReadPosition = 605;

template <typename R>
[[nodiscard]] std::optional<KeyedRecords<R>> linesOf(const Table<R>& journal, const QString& registrationNumber) {
  // An empty registration number gives an empty list and not nullopt, so "nothing found" and
  // "could not be read" stay distinct for the callers.
  return registrationLines(journal, registrationNumber);
}

// The due dates of one document: the party's, with its number and its date, so a due date of
// an earlier year's document that carries the same number is never taken for this one's. None
// when the book could not be read (reported).
template <typename R>
[[nodiscard]]
std::optional<std::vector<DocumentDueDate>> documentDueDatesIn(const Table<DueDateRecord>& dues, const R& header,
                                                               DueSelection selection) {
  std::vector<DocumentDueDate> found;
  // Without a party there is nothing to search by, so the answer is an empty list, which callers
  // treat as a successful read.
  if (header.PartyKey.isEmpty()) return found;
  const isam::Status status =
      findDocumentDueDates(dues, header.PartyKey, header.DocumentNumber, DateToKey(header.DocumentDate), selection, found);
  if (!readFinished(status, dues.archive(), DueDatesReadPosition)) return std::nullopt;
  return found;
}

// Both ends of each list are given, so lists of different length compare unequal. The order counts
// too: both lists must come from documentDueDatesIn with the same selection.
bool sameDueDates(const std::vector<DocumentDueDate>& a, const std::vector<DocumentDueDate>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const DocumentDueDate& x, const DocumentDueDate& y) { return x.key == y.key && x.record == y.record; });
}

// The closing mark matters: what the window holds no longer matches the archive, or may not be
// revised, so typing on in it would lead nowhere.
Outcome closingRefusal(const QString& message) { return Outcome::refusal(message, ErrorTitle).closing(); }

// The header as the window shows it, from the sales book: the number back in its field and box.
void fillHeader(JournalEntry& entry, const KeyedRecords<SalesJournalRecord>& lines) {
  // Needs at least one line; loadFromBook returns before this call when the registration has none.
  const SalesJournalRecord& header = lines.front().second;
  const TypedDocumentNumber number = typedDocumentNumber(header.DocumentNumber);
  entry.documentNumber = number.number;
  entry.sectional = number.sectional;
  // The flag is kept per journal line, so one line carrying it is enough to set it for the whole
  // document.
  entry.splitPayment =
      std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line.second.SplitPaymentFlag == u"1"; });
}

// From the purchase book: the supplier's number as typed, the protocol without its zeros.
void fillHeader(JournalEntry& entry, const KeyedRecords<PurchaseJournalRecord>& lines) {
  const PurchaseJournalRecord& header = lines.front().second;
  entry.documentNumber = header.DocumentNumber;
  // Going through a number drops the leading zeros: "00000123" becomes "123". A blank or
  // non-numeric protocol shows as "0", because the conversion then yields zero.
  entry.protocol = QString::number(header.ProtocolNumber.toLongLong());
}

// Fills the loaded registration in stages: journal lines, header, typed lines, total, due dates. A
// failed read sets unread and stops at once, leaving the earlier stages filled in, so the entry
// may be used only after unread has been tested.
template <typename Book>
void loadFromBook(const JournalProfile& profile, LoadedRegistration& loaded) {
  using R = typename Book::Record;
  const QString& registrationNumber = loaded.registrationNumber;
  KeyedRecords<R>& lines = loaded.template lines<R>();
  {
    // The block ends this session as soon as the lines are in memory, before the account and
    // typed-line reads below, which do not use it.
    WorkSession session;
    if (session.useShared<R>()) {
      std::optional<KeyedRecords<R>> read = linesOf(workingContext().tableAsOpen<R>(), registrationNumber);
      if (!read) {
        loaded.unread = true;
        return;
      }
      lines = std::move(*read);
    }
  }
  // Leaving the lines empty keeps found() false, which revisionBlocked turns into the refusal that
  // closes the window.
  if (lines.empty()) return;

  const R& header = lines.front().second;
  JournalEntry& entry = loaded.entry;
  entry.registrationDate = header.RegistrationDate;
  entry.documentDate = header.DocumentDate;
  // A party gone from the chart loads blank, for the operator to choose again; one that could not
  // be read loads nothing, or the registration would be written back without its party.
  const Read<AccountRecord> party = readAccount(header.PartyKey);
  switch (lookUp(party, AccountsArchive, PartyReadPosition)) {
    case Lookup::Found: entry.party = party.record().AccountName; break;
    case Lookup::NotFound: break;
    case Lookup::Failed: loaded.unread = true; return;
  }
  entry.priorYear = header.PriorYearFlag == 1;
  fillHeader(entry, lines);

  if (!loadTypedLines(registrationNumber, profile.lineCount, entry, profile.accounts)) {
    loaded.unread = true;
    return;
  }
  // Comes after the typed lines are in the entry, since the total is worked out from them and not
  // read from the journal.
  entry.totalText = formatAmount(RecalcTotals(entry, profile.lineCount).document);

  WorkSession session;
  if (session.useShared<typename Book::Dues>()) {
    std::optional<std::vector<DocumentDueDate>> dues =
        documentDueDatesIn(workingContext().tableAsOpen<typename Book::Dues>(), header, loaded.dueSelection);
    if (!dues) {
      loaded.unread = true;
      return;
    }
    loaded.dueDates = std::move(*dues);
  }
}

// Compares what is stored now with what was loaded; nullopt means nothing has changed. The answer
// lasts only as long as the caller's locks, so the caller that goes on to write must hold them
// already.
template <typename Book>
[[nodiscard]]
std::optional<Outcome> changedInBook(const LoadedRegistration& loaded, const Table<typename Book::Record>& journal,
                                     const Table<DueDateRecord>& dues) {
  using R = typename Book::Record;
  const KeyedRecords<R>& lines = loaded.template lines<R>();
  if (lines.empty()) return closingRefusal(ChangedElsewhereMessage);
  // What could not be read again (reported) is not known to be as loaded: nothing is written.
  const std::optional<KeyedRecords<R>> stored = linesOf(journal, loaded.registrationNumber);
  if (!stored) return Outcome::failure();
  // Keys and whole records are compared, so an added, removed or edited line each counts as a
  // change.
  if (*stored != lines) return closingRefusal(ChangedElsewhereMessage);
  const std::optional<std::vector<DocumentDueDate>> now = documentDueDatesIn(dues, lines.front().second, loaded.dueSelection);
  if (!now) return Outcome::failure();
  // Tested before the comparison below, so that a due date paid meanwhile gives the message about
  // the payment and not the general one about a change.
  if (std::any_of(now->begin(), now->end(), [](const DocumentDueDate& due) { return due.paid(); }))
    return closingRefusal(PaidDueDatesMessage);
  if (!sameDueDates(*now, loaded.dueDates)) return closingRefusal(ChangedElsewhereMessage);
  return std::nullopt;
}

// Deletes by the keys taken at load time, so changedInBook must have passed first. It stops at the
// first record that cannot be deleted and returns false; the caller must then leave without
// committing, or part of the registration would be gone for good.
template <typename Book>
bool removeFromBook(const LoadedRegistration& loaded, const Table<typename Book::Record>& journal,
                    const Table<DueDateRecord>& dues) {
  for (const auto& [key, line] : loaded.template lines<typename Book::Record>()) {
    const isam::Status status = journal.remove(key);
    ReportArchiveError(status, OpDelete, Book::archive, 600);
    if (status != isam::Ok) return false;
  }
  for (const DocumentDueDate& due : loaded.dueDates) {
    if (due.paid()) continue;
    const isam::Status status = dues.remove(due.key);
    ReportArchiveError(status, OpDelete, Book::dueArchive, 601);
    if (status != isam::Ok) return false;
  }
  return true;
}

// A first check without the lock on "iv". Finding no change here is provisional, and the check has
// to be repeated under the lock before anything is written.
template <typename Book>
[[nodiscard]] std::optional<Outcome> changedBeforeLock(const LoadedRegistration& loaded) {
  WorkSession session;
  session.useShared<typename Book::Record>();
  session.useShared<typename Book::Dues>();
  // Tested once after both files are asked for, so neither table is used unless both opened.
  if (!session.opened()) return Outcome::failure();
  return changedInBook<Book>(loaded, workingContext().tableAsOpen<typename Book::Record>(),
                             workingContext().tableAsOpen<typename Book::Dues>());
}

template <typename Book>
Outcome deleteFromBook(const LoadedRegistration& loaded) {
  WorkSession session;
  // Taken before the files are read again, so that the comparison and the deletes fall under the
  // same lock.
  if (!session.lockCounter("iv")) return Outcome::failure();
  session.useShared<typename Book::Record>();
  session.useShared<typename Book::Dues>();
  if (!session.opened()) return Outcome::failure();
  const Table<typename Book::Record> journal = workingContext().tableAsOpen<typename Book::Record>();
  const Table<DueDateRecord> dues = workingContext().tableAsOpen<typename Book::Dues>();
  // The due dates are locked before changedInBook reads them; the other way round, a payment could
  // slip in between the check and the delete.
  if (!lockLoadedDueDates(session, dues, loaded)) return Outcome::failure();
  if (std::optional<Outcome> changed = changedInBook<Book>(loaded, journal, dues)) return *changed;
  // The unit starts only after the checks, so a refusal leaves with nothing begun. Journal and due
  // dates share it, so that they are deleted together.
  if (!session.begin(journal, dues)) {
    ReportArchiveError(session.status(), OpDelete, Book::archive, 600);
    return Outcome::failure();
  }
  if (!removeFromBook<Book>(loaded, journal, dues)) return Outcome::failure();
  if (!commitMade(session.commit(), OpDelete, Book::archive, 600)) return Outcome::failure();
  return Outcome::success(loaded.registrationNumber);
}

} // namespace

bool lockLoadedDueDates(WorkSession& session, const Table<DueDateRecord>& dues, const LoadedRegistration& loaded) {
  std::vector<QString> keys;
  for (const DocumentDueDate& due : loaded.dueDates) keys.push_back(due.key);
  return bool(session.lockDueDates(dues, std::move(keys)));
}

// Looks at the due dates as they were at load time; a payment made since shows up only in
// changedSinceLoaded.
bool LoadedRegistration::anyDuePaid() const {
  return std::any_of(dueDates.begin(), dueDates.end(), [](const DocumentDueDate& due) { return due.paid(); });
}

bool loadTypedLines(const QString& registrationNumber, int lineCount, JournalEntry& entry, bool accounts) {
  WorkSession session;
  if (session.useShared<EntryLineRecord>()) {
    int next = 0;
    const Table<EntryLineRecord> typedLines = workingContext().tableAsOpen<EntryLineRecord>();
    const isam::Status status = typedLines.scan(Table<EntryLineRecord>::on<&EntryLineRecord::RegistrationNumber>, KeyText(registrationNumber),
              KeyText(registrationNumber), Direction::Forward, [&](const Read<EntryLineRecord>& typed) {
                // Both ends of the scan are the same key text, and the exact number is compared
                // again here. Returning true passes over a record of another number without ending
                // the scan.
                if (typed.record().RegistrationNumber != registrationNumber) return true;
                entry.lines[next++] = {accounts ? typed.record().AccountNameText : QString(), typed.record().TaxableText,
                                       typed.record().VatCode, typed.record().VatText};
                // Tested after the line is stored: with a lineCount of 5, the fifth line makes
                // next 5 and ends the scan, so index 5 is never written. The count must be at
                // least 1 and no larger than the entry's lines.
                return next < lineCount;
              });
    return readFinished(status, typedLines.archive(), TypedLinesReadPosition);
  }
  // A file of typed lines that does not open (reported) leaves the lines to be typed again, as
  // before the typed lines were kept.
  return true;
}

LoadedRegistration LoadRegistrationForRevision(const JournalProfile& profile, const QString& registrationNumber) {
  LoadedRegistration loaded;
  loaded.registrationNumber = registrationNumber;
  // The side and the due-date selection are set before the book is read. Both stay in the result,
  // so the later checks read the same book and choose the due dates in the same way.
  loaded.side = profile.side;
  if (profile.side == JournalSide::Purchases) {
    // A supplier's credit note may share its number and date with one of the supplier's
    // invoices: its own due dates are the negative ones.
    loaded.dueSelection = profile.negated ? DueSelection::BelowZero : DueSelection::All;
    loadFromBook<PurchaseBook>(profile, loaded);
  } else {
    loadFromBook<SalesBook>(profile, loaded);
  }
  return loaded;
}

std::optional<Outcome> revisionBlocked(const LoadedRegistration& loaded) {
  // Tested first, because a failed journal read also leaves no lines and would otherwise be
  // reported as a registration gone elsewhere.
  if (loaded.unread) return Outcome::failure().closing();  // reported where the read failed
  if (!loaded.found()) return closingRefusal(ChangedElsewhereMessage);
  if (loaded.anyDuePaid()) return closingRefusal(PaidDueDatesMessage);
  return std::nullopt;
}

// The journal's type picks the book, and it must be the one the registration was loaded from: the
// other book's lines are empty, which gives the refusal for a changed registration.
std::optional<Outcome> changedSinceLoaded(const LoadedRegistration& loaded, const Table<SalesJournalRecord>& journal,
                                          const Table<DueDateRecord>& dues) {
  return changedInBook<SalesBook>(loaded, journal, dues);
}

std::optional<Outcome> changedSinceLoaded(const LoadedRegistration& loaded,
                                          const Table<PurchaseJournalRecord>& journal, const Table<DueDateRecord>& dues) {
  return changedInBook<PurchaseBook>(loaded, journal, dues);
}

std::optional<Outcome> changedSinceLoaded(const LoadedRegistration& loaded) {
  if (loaded.side == JournalSide::Purchases) return changedBeforeLock<PurchaseBook>(loaded);
  return changedBeforeLock<SalesBook>(loaded);
}

// Run changedSinceLoaded on the same tables first. With a journal of the other side there would be
// no lines to delete, yet the open due dates would still go.
bool removeLoaded(const LoadedRegistration& loaded, const Table<SalesJournalRecord>& journal,
                  const Table<DueDateRecord>& dues) {
  return removeFromBook<SalesBook>(loaded, journal, dues);
}

bool removeLoaded(const LoadedRegistration& loaded, const Table<PurchaseJournalRecord>& journal,
                  const Table<DueDateRecord>& dues) {
  return removeFromBook<PurchaseBook>(loaded, journal, dues);
}

Outcome reviseRegistration(const JournalProfile& profile, const LoadedRegistration& loaded, const JournalEntry& entry,
                           JournalRegistration& done) {
  // The loaded registration is handed over by address, so it must outlive the call.
  return registerJournalDocument(profile, entry, done, &loaded);
}

// Takes the lock, repeats the checks and commits by itself, so it is not to be called inside
// another unit.
Outcome deleteRegistration(const LoadedRegistration& loaded) {
  if (loaded.side == JournalSide::Purchases) return deleteFromBook<PurchaseBook>(loaded);
  return deleteFromBook<SalesBook>(loaded);
}

} // namespace zenfo
