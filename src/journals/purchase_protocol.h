// The protocol number of the purchase windows: the next number proposed from the counter
// "prot1", the look-up of a typed protocol in the purchase journal "ia", and the raise of the
// counter once a document is registered under it. One mechanism for every purchase window, the
// revisions included; the purchase journal's line of an invoice is built here too, so every
// purchase registration stores the same protocol form.
#pragma once

#include "common/forms/outcome.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "journals/journal_entry.h"
#include "journals/number_check.h"
#include "platform/enrolment.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zenfo {

// The counter of the purchase register in use, its value when the protocol field was entered,
// and the number proposed then.
inline QString CurrentRegisterKey;
ZENFO_ENROLLED(CurrentRegisterKey);
inline int32_t LastProtocolNumber = 0;
ZENFO_ENROLLED(LastProtocolNumber);
inline int32_t CurrentProtocolNumber = 0;
ZENFO_ENROLLED(CurrentProtocolNumber);

// Five digits are all the field and the journal's index hold.
inline constexpr int32_t MaxProtocolNumber = 99999;

// The journal's form of a typed protocol: zeros in front up to five characters ("7" -> "00007",
// "" -> "00000").
QString protocolKey(const QString& typed);

// Reads "prot1" (reported at 5, 4, 274), sets the three values above and gives the text the
// field shows: the next number, or nothing when it would not fit in five digits or the counter
// could not be read (the values are then left as they were). Shared files another workstation
// replaced are opened again first, so the number follows the books in place.
QString ProposeProtocolNumber();

// Whether a journal line other than those of `ownRegistration` carries the protocol; lines
// without a protocol (the cost postings) never match. Opens and closes "ia"; Unread when it could
// not be opened or read (reported).
[[nodiscard]] NumberCheck protocolRegistered(const QString& typed, const QString& ownRegistration = {});
// The same on an open journal, for a check repeated under the registration's lock.
[[nodiscard]] NumberCheck protocolRegistered(const Table<PurchaseJournalRecord>& journal, const QString& typed,
                                             const QString& ownRegistration = {});

inline const QString ProtocolRegisteredMessage = QStringLiteral("Protocollo già registrato");

// The first protocol above "prot1" that no line other than those of `ownRegistration` carries,
// as the journal stands now: one scan of "ia" from the counter up. Nothing when it would not fit
// in five digits or a read failed (reported: "prot1" at 5, 4, 274; "ia" at 5, 5, 274).
[[nodiscard]] std::optional<int32_t> firstFreeProtocol(const Table<PurchaseJournalRecord>& journal,
                                         const QString& ownRegistration = {});

struct ProtocolRefusal {
  Outcome outcome;
  QString firstFree;
};

// A taken protocol refused, the focus to "text7": the message names the first free protocol at
// this moment, so that the operator is never left with a refusal and no number to try;
// `firstFree` is that number ("" when there is none). The field and every registration refuse a
// taken protocol with this one box, under one title.
ProtocolRefusal takenProtocolRefusal(const Table<PurchaseJournalRecord>& journal, const QString& ownRegistration = {});

// Leaving the protocol field: a protocol already registered refuses with the focus kept in
// "text7", naming the first free one (`firstFree`, for the entry windows' field); otherwise the
// register-printed warning for `registrationDate` is shown and nothing is refused.
[[nodiscard]] std::optional<ProtocolRefusal> CheckProtocolNumber(const QString& typed, const QString& registrationDate,
                                                   const QString& ownRegistration = {});

// Raises "prot1" to `protocol` under the counter's own lock, reading it again once the lock is
// granted: a higher value written meanwhile by another workstation is never lowered, and a lower
// or equal protocol leaves the counter as it is. The write is reported at (4, 4, 273). False
// when the lock was given up or the write failed.
[[nodiscard]] bool raiseProtocolCounter(int32_t protocol);

// The journal line `line` of a purchase document with accounts or without (`accountKey` empty
// and `NoAccountFlag` 1.0 when `withAccounts` is false); amounts negated for a supplier credit
// note.
struct PurchaseLineContext {
  QString supplierKey;
  QString registrationNumber;
  bool withAccounts = true;
  bool negated = false;
};
PurchaseJournalRecord purchaseJournalLine(const PurchaseLineContext& context, const JournalEntry& entry, int line,
                                          const QString& accountKey, const QString& vatRateText);

// The non-deductible VAT posted as a cost: a registration of its own, beside the invoice in the
// register order but outside the protocol look-ups.
PurchaseJournalRecord nonDeductibleCostLine(const QString& registrationDate, const QString& protocol,
                                            double amount, const QString& accountKey, const QString& causale,
                                            const QString& registrationNumber);

} // namespace zenfo
