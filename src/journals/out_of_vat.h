// Amounts outside VAT: one record with a date, a causale, an optional account and the amount in
// OtherAmount, registered into the purchase ("ia"), sales ("iv") or receipts ("ic") journal.
// Its RegistrationNumber is the number of its own key, taken from the counter "iv" under its
// lock, so no two records of the three journals ever share a number.
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/journal_records.h"

#include <QString>

#include <optional>
#include <variant>

namespace zenfo {

// The journal of Option1, Option2, Option3.
enum class OutOfVatJournal { Purchases, Sales, Receipts };

// The journal a hand-over code names: "1" purchases, "2" sales, "3" receipts; any other purchases.
OutOfVatJournal outOfVatJournalOfCode(const QString& code);

// What the operator typed in mcyy and mcyy2.
struct OutOfVatEntry {
  OutOfVatJournal journal = OutOfVatJournal::Purchases;
  QString registrationDate; // text1, "dd/mm/yyyy"
  QString causale;          // text20
  Currency amount;          // text6; blank is 0
  QString account;          // text5: the account's name, or empty
};

inline const QString NoAccountQuestion = QStringLiteral("Non è stato inserito il conto. Registrare lo stesso?");

using OutOfVatRecord = std::variant<PurchaseJournalRecord, SalesJournalRecord, ReceiptsJournalRecord>;

// The record of `journal` for the entry, from a cleared record, under `number`.
OutOfVatRecord outOfVatRecord(const OutOfVatEntry& entry, const QString& accountKey, int32_t number);

// A registration as mcyy2 loaded it, without deleting it: the first record of the journal that
// carries the number.
struct LoadedOutOfVatAmount {
  QString registrationNumber;
  OutOfVatJournal journal = OutOfVatJournal::Purchases;
  QString key; // the record's key; empty when nothing carries the number
  OutOfVatRecord record;
  OutOfVatEntry entry; // as the window shows it
  bool unread = false;  // the journal or the record's account could not be read (reported): nothing loaded

  bool found() const { return !key.isEmpty(); }
};

LoadedOutOfVatAmount loadOutOfVatAmount(OutOfVatJournal journal, const QString& registrationNumber);

// "&Registra" of mcyy and mcyy2: the checks (an empty account asked about, the causale, the
// amount), then under the lock of "iv" one record into the entry's journal. With `replaced`
// found, the new record takes its place in the same unit, in whichever journal; a record changed
// elsewhere since it was loaded is refused and closes the window. Done with the registration
// number as its key. A refusal or a failure writes nothing.
Outcome RegisterOutOfVatAmount(const OutOfVatEntry& entry, const LoadedOutOfVatAmount* replaced = nullptr);

// "&Elimina" of mcyy2: the loaded record goes, as one write; nothing loaded, nothing deleted.
Outcome deleteOutOfVatAmount(const LoadedOutOfVatAmount& loaded);

} // namespace zenfo
