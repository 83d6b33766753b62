/*
 * Takes one day's takings from typed entry to stored journal lines, and reads, replaces or deletes
 * them later. A registration passes its checks and look-ups first, then locks, opens the tables,
 * and writes inside one engine unit. Revision starts by loading a snapshot of the stored lines;
 * replacing and deleting both compare that snapshot with the journal under the "iv" lock before
 * they touch anything. Callers therefore have to keep the loaded snapshot unaltered until they
 * hand it back.
 */
#include "journals/receipts_registration.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "journals/journal_mechanics.h"
#include "journals/numbered_insert.h"

namespace zenfo {

namespace {

// These positions go with each status into the archive error reports; they tell the failing steps
// apart and steer nothing.
constexpr int16_t CounterRead = 295, CounterWrite = 296, JournalInsert = 297;
constexpr int16_t TypedRead = 298, TypedWrite = 299, TypedInsert = 300;
// Removing a registration's lines is the journal's write step of the revision.
constexpr int16_t JournalDelete = JournalInsert;

Outcome receiptsReportedFailure(isam::Status status, int16_t operation, int16_t archive, int16_t position) {
  ReportArchiveError(status, operation, archive, position);
  return Outcome::failure();
}

// The revision's refusal when the loaded lines are no longer in "ic" as loaded.
[[nodiscard]]
std::optional<Outcome> receiptsChangedSinceLoaded(const LoadedReceipts& loaded, const Table<ReceiptsJournalRecord>& journal) {
  // An empty snapshot is refused just like a changed one, so a replacement or a deletion never
  // runs with nothing to remove.
  if (!loaded.found()) return Outcome::refusal(ChangedElsewhereMessage, ErrorTitle).closing();
  // Lines that could not be read again (reported) are not known to be as loaded: nothing is written.
  const std::optional<KeyedRecords<ReceiptsJournalRecord>> stored = registrationLines(journal, loaded.registrationNumber);
  if (!stored) return Outcome::failure();
  // Keys and records are compared together and in order, so a line added, removed or edited since
  // loading makes the two differ.
  if (*stored == loaded.journalLines) return std::nullopt;
  return Outcome::refusal(ChangedElsewhereMessage, ErrorTitle).closing();
}

// Stops at the first line that will not go. Lines already removed are not put back here: the
// caller has to return without committing, so it must be called inside an open unit.
bool receiptsRemoveLoaded(const LoadedReceipts& loaded, const Table<ReceiptsJournalRecord>& journal) {
  for (const auto& [key, line] : loaded.journalLines) {
    const isam::Status status = journal.remove(key);
    ReportArchiveError(status, OpDelete, journal.archive(), JournalDelete);
    if (status != isam::Ok) return false;
  }
  return true;
}

} // namespace

// Built once on the first call and shared from then on. Fields not set here, the line count among
// them, keep the defaults of JournalProfile.
const JournalProfile& receiptsProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p;
    p.refuseNegativeTotal = false;
    p.dueDates = DueDateRule::None;
    return p;
  }();
  return profile;
}

ReceiptsJournalRecord receiptsJournalLine(const JournalEntry& entry, int line, const QString& accountKey,
                                          const QString& vatRateText, const QString& registrationNumber) {
  const JournalLine& typed = entry.lines[line];
  ReceiptsJournalRecord record;
  // The month is cut from the date text by position: 05/03/2024 gives 03. It relies on the
  // two-digit day that the date check has already required.
  record.Month = entry.registrationDate.mid(3, 2);
  record.RegistrationDateKey = DateToKey(entry.registrationDate);
  record.Description = entry.description;
  record.TaxableAmount = typed.taxable().toDouble();
  record.VatCode = typed.vatCode;
  record.VatRateText = vatRateText;
  record.VatAmount = typed.vat().toDouble();
  record.AccountKey = accountKey;
  record.RegistrationNumber = registrationNumber;
  return record;
}

std::optional<Outcome> receiptsRefusal(const JournalEntry& entry) {
  const int lines = receiptsProfile().lineCount;
  // The date field has checked the date; a registration never stores one it would refuse.
  EntryChecks checks{
      {[](const JournalEntry& e) { return !isValidDateText(e.registrationDate, DateYearRule::WorkYearOnly); },
       QStringLiteral("La data inserita non è valida"), ErrorTitle, QStringLiteral("text1")},
  };
  // Unreadable amounts are refused before the next check, which reads the amounts; otherwise a
  // mistyped figure could be reported as a missing one.
  for (EntryCheck& check : unreadableAmountChecks(lines, false)) checks.push_back(std::move(check));
  checks.push_back(noTaxableCheck(lines));
  for (EntryCheck& check : lineChecks(lines, true)) checks.push_back(std::move(check));
  return firstRefusal(checks, entry);
}

LoadedReceipts loadReceiptsForRevision(const QString& registrationNumber) {
  LoadedReceipts loaded;
  loaded.registrationNumber = registrationNumber;
  {
    // The block ends the session, and with it this use of the journal, before the typed lines are
    // read further down.
    WorkSession session;
    if (session.useShared<ReceiptsJournalRecord>()) {
      std::optional<KeyedRecords<ReceiptsJournalRecord>> lines =
          registrationLines(workingContext().tableAsOpen<ReceiptsJournalRecord>(), registrationNumber);
      if (!lines) {
        loaded.unread = true;
        return loaded;
      }
      loaded.journalLines = std::move(*lines);
    }
  }
  // The date and description below come from the first line, so an empty result has to leave here.
  if (!loaded.found()) return loaded;
  const ReceiptsJournalRecord& first = loaded.journalLines.front().second;
  loaded.entry.registrationDate = DigitsToDate(KeyToDigits(first.RegistrationDateKey));
  loaded.entry.description = first.Description;
  if (!loadTypedLines(registrationNumber, receiptsProfile().lineCount, loaded.entry)) loaded.unread = true;
  return loaded;
}

// Works in three stages: checks and look-ups without locks, then locks and the comparison with the
// snapshot, then the writes. Each early return comes before the commit, and `done` is filled only
// after it, so a caller sees numbers only for a registration that was stored.
Outcome registerReceipts(const JournalEntry& typed, JournalRegistration& done, const LoadedReceipts* replaced) {
  const JournalProfile& profile = receiptsProfile();
  JournalEntry entry = typed;
  if (std::optional<Outcome> refusal = receiptsRefusal(entry)) return *refusal;
  ResolvedLines resolved;
  if (std::optional<Outcome> stale = resolveLines(profile, entry, resolved)) return *stale;

  WorkSession session;
  // Both counters are locked before the unit begins, "iv" ahead of "dati". The self-assessed
  // purchase takes these two in the same order; keeping it so stops two workstations from each
  // waiting for the lock the other holds.
  if (!session.lockCounter("iv")) return Outcome::failure();
  if (!session.lockCounter("dati")) return Outcome::failure();
  session.useShared<ReceiptsJournalRecord>();
  session.useShared<EntryLineRecord>();
  // The results of the two opens are not tested one by one; this asks for them together. The
  // counters table is not opened here, so it is asked about separately.
  if (!session.opened() || !workingContext().isOpen<CounterRecord>()) return Outcome::failure();
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  const Table<ReceiptsJournalRecord> journal = workingContext().table<ReceiptsJournalRecord>();
  const Table<EntryLineRecord> typedLines = workingContext().table<EntryLineRecord>();
  if (replaced)
    if (std::optional<Outcome> changed = receiptsChangedSinceLoaded(*replaced, journal)) return *changed;

  // The counters join the unit because the numbers are taken inside it, along with the lines that
  // use them.
  if (!session.begin(counters, journal, typedLines)) return receiptsReportedFailure(session.status(), OpWrite, journal.archive(), JournalInsert);
  // The old lines go before the new ones are written. The replacement does not inherit the old
  // number: it takes a fresh one just below.
  if (replaced && !receiptsRemoveLoaded(*replaced, journal)) return Outcome::failure();
  const std::optional<int32_t> number = takeCounterNumber("iv", CounterRead, CounterWrite);
  if (!number) return Outcome::failure();
  // Padded to eight digits: 42 becomes 00000042. Every line written below carries this text, and a
  // revision finds the registration by it.
  const QString registrationNumber = formatNumber(*number, u"00000000");

  for (int i = 0; i < profile.lineCount; ++i) {
    // Only a zero amount is skipped; a negative one is written, in keeping with a profile that
    // does not refuse negative totals.
    if (entry.lines[i].taxable().isZero()) continue;
    const ReceiptsJournalRecord line =
        receiptsJournalLine(entry, i, resolved.accountKeys[i], resolved.vatRateTexts[i], registrationNumber);
    // Line keys come from the same "iv" counter as the registration number, so consecutive
    // registrations do not get consecutive numbers.
    if (!insertNumbered(journal, "iv", CounterRead, CounterWrite, JournalInsert, line)) return Outcome::failure();
  }
  for (int i = 0; i < profile.lineCount; ++i) {
    // Here the account decides, not the amount: the typed lines are kept to refill the window on
    // revision.
    if (entry.lines[i].account.isEmpty()) continue;
    if (!insertNumbered(typedLines, "dati", TypedRead, TypedWrite, TypedInsert,
                        typedEntryLine(entry, i, registrationNumber)))
      return Outcome::failure();
  }
  if (!commitMade(session.commit(), OpWrite, journal.archive(), JournalInsert)) return Outcome::failure();
  done.documentDate = entry.registrationDate;
  done.registrationNumber = registrationNumber;
  return Outcome::success(registrationNumber);
}

// Needs only the "iv" lock and the journal in its unit, since no number is taken and no typed line
// is touched. The success carries the number of the registration removed.
Outcome deleteReceipts(const LoadedReceipts& loaded) {
  WorkSession session;
  if (!session.lockCounter("iv")) return Outcome::failure();
  session.useShared<ReceiptsJournalRecord>();
  if (!session.opened()) return Outcome::failure();
  const Table<ReceiptsJournalRecord> journal = workingContext().table<ReceiptsJournalRecord>();
  if (std::optional<Outcome> changed = receiptsChangedSinceLoaded(loaded, journal)) return *changed;
  if (!session.begin(journal)) return receiptsReportedFailure(session.status(), OpDelete, journal.archive(), JournalDelete);
  if (!receiptsRemoveLoaded(loaded, journal)) return Outcome::failure();
  if (!commitMade(session.commit(), OpDelete, journal.archive(), JournalDelete)) return Outcome::failure();
  return Outcome::success(loaded.registrationNumber);
}

} // namespace zenfo
