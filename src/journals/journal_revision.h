// Correcting or cancelling a registration of the sales or the purchase journal, the profile
// telling which. Opening reads the registration and deletes nothing: its journal lines, its
// lines as typed and the document's due dates (the party's, of the same number and document
// date; of a supplier's credit note only those below zero, so an invoice of the supplier that
// carries the same number keeps its own). "&Registra" replaces it and "&Elimina"
// deletes it, each as one engine unit under the lock of "iv", after reading it again: a
// registration changed or removed meanwhile on another workstation is left alone, and a
// document with paid due dates is not touched until the payment is cancelled.
#pragma once

#include "common/archive_errors.h"
#include "common/due_date_generation.h"
#include "common/work_session.h"
#include "common/forms/outcome.h"
#include "common/records/due_date_record.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "journals/journal_entry.h"
#include "journals/journal_registration.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zenfo {

inline const QString PaidDueDatesMessage =
    QStringLiteral("Il documento ha scadenze già pagate: annullare prima il pagamento");
inline const QString ChangedElsewhereMessage =
    QStringLiteral("La registrazione è stata variata o annullata su un'altra postazione");

template <typename R>
using KeyedRecords = std::vector<std::pair<QString, R>>;

// Where a registration's lines that could not be read are reported.
inline constexpr int16_t RegistrationLinesReadPosition = 602;

// The lines of one registration in a journal ("ia", "iv", "ic"), in key order. None when the
// journal could not be read (reported): a revision never replaces part of a registration.
template <typename R>
[[nodiscard]]
std::optional<KeyedRecords<R>> registrationLines(const Table<R>& journal, const QString& registrationNumber) {
  KeyedRecords<R> lines;
  if (registrationNumber.isEmpty()) return lines;
  const isam::Status status = journal.scan(Table<R>::template on<&R::RegistrationNumber>, KeyText(registrationNumber),
                                      KeyText(registrationNumber), Direction::Forward, [&](const Read<R>& line) {
                                        if (line.record().RegistrationNumber == registrationNumber)
                                          lines.emplace_back(line.key, line.record());
                                        return true;
                                      });
  if (!readFinished(status, journal.archive(), RegistrationLinesReadPosition)) return std::nullopt;
  return lines;
}

// The registration's lines as typed, from "tt", into the first `lineCount` lines of `entry`,
// packed from line 0 in the order they were written; without `accounts` the lines name none.
// Opens and closes "tt". False when "tt" could not be read (reported).
[[nodiscard]]
bool loadTypedLines(const QString& registrationNumber, int lineCount, JournalEntry& entry, bool accounts = true);

struct LoadedRegistration {
  QString registrationNumber;
  JournalSide side = JournalSide::Sales;
  // The journal lines in key order, in the book of the profile; both empty: nothing carries
  // the number.
  KeyedRecords<SalesJournalRecord> journalLines;
  KeyedRecords<PurchaseJournalRecord> purchaseLines;
  DueSelection dueSelection = DueSelection::All;
  std::vector<DocumentDueDate> dueDates; // the document's, open and paid
  JournalEntry entry;                    // as the window shows it
  bool unread = false;                   // a file could not be read (reported): nothing loaded holds

  bool found() const { return !journalLines.empty() || !purchaseLines.empty(); }
  bool anyDuePaid() const;

  template <typename R>
  const KeyedRecords<R>& lines() const {
    if constexpr (std::is_same_v<R, PurchaseJournalRecord>)
      return purchaseLines;
    else
      return journalLines;
  }
  template <typename R>
  KeyedRecords<R>& lines() {
    return const_cast<KeyedRecords<R>&>(std::as_const(*this).lines<R>());
  }
};

// Reads the registration `registrationNumber` for a window of `profile`: the header from its
// first journal line, the lines from "tt" packed from line 0 in typed order, the total from the
// lines, and the document's due dates.
LoadedRegistration LoadRegistrationForRevision(const JournalProfile& profile, const QString& registrationNumber);

// What stops a revision before anything else: nothing carries the number, or a due date of the
// document is paid. Both close the window.
[[nodiscard]] std::optional<Outcome> revisionBlocked(const LoadedRegistration& loaded);

// "&Registra": the typed document replaces the loaded registration under a new number.
Outcome reviseRegistration(const JournalProfile& profile, const LoadedRegistration& loaded, const JournalEntry& entry,
                           JournalRegistration& done);
// "&Elimina": the registration's journal lines and the document's open due dates go.
Outcome deleteRegistration(const LoadedRegistration& loaded);

// The same before the lock, so a registration gone elsewhere is told as such rather than as a
// duplicate of the document that replaced it.
[[nodiscard]] std::optional<Outcome> changedSinceLoaded(const LoadedRegistration& loaded);
// Under the lock of "iv": the refusal that closes the window when the loaded journal lines are
// no longer as loaded, or a due date of the document has been paid since.
[[nodiscard]] std::optional<Outcome> changedSinceLoaded(const LoadedRegistration& loaded, const Table<SalesJournalRecord>& journal,
                                          const Table<DueDateRecord>& dues);
[[nodiscard]] std::optional<Outcome> changedSinceLoaded(const LoadedRegistration& loaded,
                                          const Table<PurchaseJournalRecord>& journal, const Table<DueDateRecord>& dues);
// Locks the document's loaded due dates, before the check that none has been paid meanwhile: a
// payment on another workstation takes the same locks, so the revision never deletes a due date
// that is being paid. The session holds them beyond its unit. False when the operator gave up
// waiting.
[[nodiscard]]
bool lockLoadedDueDates(WorkSession& session, const Table<DueDateRecord>& dues, const LoadedRegistration& loaded);
// Inside the caller's unit: deletes the loaded journal lines and the document's open due dates,
// each reported where it fails. False on a failure.
[[nodiscard]] bool removeLoaded(const LoadedRegistration& loaded, const Table<SalesJournalRecord>& journal,
                  const Table<DueDateRecord>& dues);
[[nodiscard]] bool removeLoaded(const LoadedRegistration& loaded, const Table<PurchaseJournalRecord>& journal,
                  const Table<DueDateRecord>& dues);

} // namespace zenfo
