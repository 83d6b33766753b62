// The payment terms "cpag", shared by every company: each record names a set of terms by a
// unique description (what a customer's or supplier's PaymentTerms holds) and gives the rules by
// which the due-date generator splits a document's total into due dates. Terms are registered
// and deleted, never changed in place.
//
// What the fields mean to the due dates:
//   PaymentKind       "rd" or "rb", copied into each due date; empty: no due dates at all
//   InstalmentCount   0: one due date for the whole amount on the document date; 1 to 4
//                     instalments, one month apart
//   MonthsToFirstDue  1 to 5: months from the document's month to the first instalment
//   DueDay            0 the document's day, 10, 15, 20 that day, 30 the month's end
//   AugustRule        1: August instalments on 31 August; 2: August on 15 September and
//                     December on 15 January
//   SkipAugust        1: an August instalment moves to September
#pragma once

#include "common/records/coding_records.h"
#include "common/forms/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zenfo {

inline constexpr int MaxMonthsToFirstDue = 5;
inline constexpr int MaxPaymentTerms = 2000;
inline constexpr int PaymentTermsDescriptionLength = 30;
inline constexpr int16_t PaymentTermsArchive = 20;

// What the registration window holds.
struct PaymentTermsEntry {
  QString description;
  bool descriptionOnly = false;   // "Solo descrizione senza registrazione": no due dates
  bool bankReceipt = false;       // "Ricevuta bancaria" rather than "Rimessa diretta"
  int instalments = 1;            // 0 "a vista", 1 to 4
  int monthsToFirstDue = 1;       // 1 to 5 ("30 gg." to "150 gg."); not read with "a vista"
  int dueDay = 0;                 // 0, 10, 15, 20 or 30
  bool augustAtMonthEnd = false;  // "Agosto a fine mese"
  bool skipAugust = false;        // "Salta mese Agosto"
  bool augustDecemberOn15 = false; // "Agosto e Dicembre al 15 successivo"
};

// The record the entry gives: description-only terms hold an empty kind and zeros, "a vista"
// holds no months.
PaymentTermsRecord paymentTermsRecordFor(const PaymentTermsEntry& entry);
// The entry a record shows in the window.
PaymentTermsEntry paymentTermsEntryFor(const PaymentTermsRecord& record);

// Registers the terms under the lowest free key "0001" to "2000". Refused, with the focus to the
// description ("text1") and nothing written: an empty description ("Non è stata inserita la
// descrizione"), one already registered ("Descrizione già registrata"), and values the due-date
// generator could not follow (instalments, months, day). Done carries the key.
Outcome registerPaymentTerms(const PaymentTermsEntry& entry);

// Deletes the terms of that description. The terms every new party is offered, "Rimessa diretta
// a vista", are refused with a beep alone.
Outcome deletePaymentTerms(const QString& description);

// Every description, in the order of the description index; none, reported, when the file does
// not open or a record cannot be read.
QStringList paymentTermsDescriptions();

// The terms of exactly that description (the window's list reads them so); nothing when they are
// not there or could not be read, either reported at `reportPosition`.
[[nodiscard]] std::optional<PaymentTermsRecord> findPaymentTerms(const QString& description, int16_t reportPosition);

} // namespace zenfo
