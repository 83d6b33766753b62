// Daily receipts: takings without an invoice, one line of the receipts journal "ic" for each VAT
// line with a taxable amount, the lines as typed in "tt". Registered, replaced and deleted as the
// other journals' documents are: the numbers under the lock of "iv", every write of one
// registration in one engine unit, nothing written after a refusal or a failure.
#pragma once

#include "common/forms/outcome.h"
#include "common/records/journal_records.h"
#include "journals/journal_entry.h"
#include "journals/journal_registration.h"
#include "journals/journal_revision.h"

#include <QString>

#include <optional>

namespace zenfo {

inline const QString ReceiptsDescription = QStringLiteral("Corrispettivo");

// Nine lines of account, taxable amount, VAT code and VAT; no party, no document, no due dates.
const JournalProfile& receiptsProfile();

// The journal line `line` of a receipts registration, from a cleared record: the month and the
// date key from the registration date, the description, the amounts, the code with its rate
// text (" 22"), the account's key and the registration number; the reserved fields 0 and empty.
ReceiptsJournalRecord receiptsJournalLine(const JournalEntry& entry, int line, const QString& accountKey,
                                          const QString& vatRateText, const QString& registrationNumber);

// The first refusal of a receipts registration: an invalid registration date, no line with a
// taxable amount, then the five line checks line by line.
[[nodiscard]] std::optional<Outcome> receiptsRefusal(const JournalEntry& entry);

// A receipts registration as its revision window loaded it, without deleting anything.
struct LoadedReceipts {
  QString registrationNumber;
  KeyedRecords<ReceiptsJournalRecord> journalLines; // in key order; empty: nothing carries the number
  JournalEntry entry;                               // date and description from the first line, lines from "tt"
  bool unread = false;                              // "ic" or "tt" could not be read (reported)

  bool found() const { return !journalLines.empty(); }
};

LoadedReceipts loadReceiptsForRevision(const QString& registrationNumber);

// "&Registra" of mcco: checks, then under the lock of "iv" takes the registration number and
// one key per line and writes "ic" and "tt" as one unit. With `replaced`, the registration
// takes that one's place in the same unit, refused (closing the window) when its lines are no
// longer as loaded. Done with the new number in `done`.
Outcome registerReceipts(const JournalEntry& entry, JournalRegistration& done,
                         const LoadedReceipts* replaced = nullptr);

// "&Elimina" of mcco2: the loaded lines go from "ic" as one unit; the typed lines stay.
Outcome deleteReceipts(const LoadedReceipts& loaded);

} // namespace zenfo
