#include "journals/journal_revision.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "journals/held_resources.h"
#include "journals/journal_mechanics.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

const QString ErrorTitle = QStringLiteral("Errore");
constexpr int16_t SalesJournalArchive = 5;
constexpr int16_t CustomerDueArchive = 17;

KeyedRecords<SalesJournalRecord> linesOf(const Table<SalesJournalRecord>& journal, const QString& registrationNumber) {
  return registrationLines(journal, registrationNumber);
}

// The due dates of one document: the party's, with its number and its date, so a due date of
// an earlier year's document that carries the same number is never taken for this one's.
std::vector<DocumentDueDate> documentDueDatesIn(const Table<DueDateRecord>& dues, const SalesJournalRecord& header) {
  std::vector<DocumentDueDate> found;
  if (header.PartyKey.isEmpty()) return found;
  findDocumentDueDates(dues, header.PartyKey, header.DocumentNumber, DateToKey(header.DocumentDate), DueSelection::All,
                       found);
  return found;
}

bool sameDueDates(const std::vector<DocumentDueDate>& a, const std::vector<DocumentDueDate>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const DocumentDueDate& x, const DocumentDueDate& y) { return x.key == y.key && x.record == y.record; });
}

Outcome closingRefusal(const QString& message) { return Outcome::refusal(message, ErrorTitle).closing(); }

} // namespace

bool LoadedRegistration::anyDuePaid() const {
  return std::any_of(dueDates.begin(), dueDates.end(), [](const DocumentDueDate& due) { return due.paid(); });
}

void loadTypedLines(const QString& registrationNumber, int lineCount, JournalEntry& entry) {
  OpenEntryLineFile();
  if (EntryLineFile != 0) {
    int next = 0;
    Table<EntryLineRecord>("tt", EntryLineFile)
        .scan(Table<EntryLineRecord>::on<&EntryLineRecord::RegistrationNumber>, KeyText(registrationNumber),
              KeyText(registrationNumber), Direction::Forward, [&](const Read<EntryLineRecord>& typed) {
                if (typed.record.RegistrationNumber != registrationNumber) return true;
                entry.lines[next++] = {typed.record.AccountNameText, typed.record.TaxableText, typed.record.VatCode,
                                       typed.record.VatText};
                return next < lineCount;
              });
  }
  CloseEntryLineFile();
}

LoadedRegistration LoadRegistrationForRevision(const JournalProfile& profile, const QString& registrationNumber) {
  LoadedRegistration loaded;
  loaded.registrationNumber = registrationNumber;
  OpenSalesJournalFile();
  if (SalesJournalFile != 0) loaded.journalLines = linesOf(Table<SalesJournalRecord>("iv", SalesJournalFile), registrationNumber);
  CloseSalesJournalFile();
  if (!loaded.found()) return loaded;

  const SalesJournalRecord& header = loaded.journalLines.front().second;
  JournalEntry& entry = loaded.entry;
  entry.registrationDate = header.RegistrationDate;
  const TypedDocumentNumber number = typedDocumentNumber(header.DocumentNumber);
  entry.documentNumber = number.number;
  entry.sectional = number.sectional;
  entry.documentDate = header.DocumentDate;
  if (const Read<AccountRecord> party = readAccount(header.PartyKey)) entry.party = party.record.AccountName;
  entry.priorYear = header.PriorYearFlag == 1;
  entry.splitPayment = std::any_of(loaded.journalLines.begin(), loaded.journalLines.end(),
                                   [](const auto& line) { return line.second.SplitPaymentFlag == u"1"; });

  loadTypedLines(registrationNumber, profile.lineCount, entry);
  entry.totalText = formatAmount(RecalcTotals(entry, profile.lineCount).document);

  OpenCustomerDueFile();
  if (CustomerDueFile != 0) loaded.dueDates = documentDueDatesIn(Table<DueDateRecord>("sd", CustomerDueFile), header);
  CloseCustomerDueFile();
  return loaded;
}

std::optional<Outcome> revisionBlocked(const LoadedRegistration& loaded) {
  if (!loaded.found()) return closingRefusal(ChangedElsewhereMessage);
  if (loaded.anyDuePaid()) return closingRefusal(PaidDueDatesMessage);
  return std::nullopt;
}

std::optional<Outcome> changedSinceLoaded(const LoadedRegistration& loaded, const Table<SalesJournalRecord>& journal,
                                          const Table<DueDateRecord>& dues) {
  if (!loaded.found() || linesOf(journal, loaded.registrationNumber) != loaded.journalLines)
    return closingRefusal(ChangedElsewhereMessage);
  const std::vector<DocumentDueDate> now = documentDueDatesIn(dues, loaded.journalLines.front().second);
  if (std::any_of(now.begin(), now.end(), [](const DocumentDueDate& due) { return due.paid(); }))
    return closingRefusal(PaidDueDatesMessage);
  if (!sameDueDates(now, loaded.dueDates)) return closingRefusal(ChangedElsewhereMessage);
  return std::nullopt;
}

std::optional<Outcome> changedSinceLoaded(const LoadedRegistration& loaded) {
  OpenFiles files;
  files.open(OpenSalesJournalFile, CloseSalesJournalFile, SalesJournalFile)
      .open(OpenCustomerDueFile, CloseCustomerDueFile, CustomerDueFile);
  if (!files.ok()) return Outcome::failure();
  return changedSinceLoaded(loaded, Table<SalesJournalRecord>("iv", SalesJournalFile),
                            Table<DueDateRecord>("sd", CustomerDueFile));
}

bool removeLoaded(const LoadedRegistration& loaded, const Table<SalesJournalRecord>& journal,
                  const Table<DueDateRecord>& dues) {
  for (const auto& [key, line] : loaded.journalLines) {
    IsamStatus = journal.remove(key);
    ReportArchiveError(IsamStatus, OpDelete, SalesJournalArchive, 600);
    if (IsamStatus != isam::Ok) return false;
  }
  for (const DocumentDueDate& due : loaded.dueDates) {
    if (due.paid()) continue;
    IsamStatus = dues.remove(due.key);
    ReportArchiveError(IsamStatus, OpDelete, CustomerDueArchive, 601);
    if (IsamStatus != isam::Ok) return false;
  }
  return true;
}

Outcome reviseRegistration(const JournalProfile& profile, const LoadedRegistration& loaded, const JournalEntry& entry,
                           JournalRegistration& done) {
  return registerJournalDocument(profile, entry, done, &loaded);
}

Outcome deleteRegistration(const LoadedRegistration& loaded) {
  const CounterLock lock("iv");
  if (!lock.held()) return Outcome::failure();
  OpenFiles files;
  files.open(OpenSalesJournalFile, CloseSalesJournalFile, SalesJournalFile)
      .open(OpenCustomerDueFile, CloseCustomerDueFile, CustomerDueFile);
  if (!files.ok()) return Outcome::failure();
  const Table<SalesJournalRecord> journal("iv", SalesJournalFile);
  const Table<DueDateRecord> dues("sd", CustomerDueFile);
  if (std::optional<Outcome> changed = changedSinceLoaded(loaded, journal, dues)) return *changed;
  TableUnit unit(journal, dues);
  if (!unit.ok()) {
    IsamStatus = unit.status();
    ReportArchiveError(IsamStatus, OpDelete, SalesJournalArchive, 600);
    return Outcome::failure();
  }
  if (!removeLoaded(loaded, journal, dues)) return Outcome::failure();
  if (const int16_t status = unit.commit(); status != isam::Ok) {
    IsamStatus = status;
    ReportArchiveError(status, OpDelete, SalesJournalArchive, 600);
    return Outcome::failure();
  }
  return Outcome::success(loaded.registrationNumber);
}

} // namespace zenfo
