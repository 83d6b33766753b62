// A purchase whose VAT the buyer owes himself (an invoice under reverse charge, an intra-EU
// purchase) is registered twice: its lines in the purchase journal "ia" under its protocol, and
// the VAT it self-assesses as one line of the sales journal "iv", under a number of that journal,
// for a customer and without an account. No record links the two registrations.
#pragma once

#include "common/forms/outcome.h"
#include "journals/journal_entry.h"
#include "journals/journal_registration.h"

#include <QString>

#include <optional>

namespace zenfo {

// Lines 0 to 4 are the purchase lines; line 5 is the sales line, whose code the operator types
// and whose amounts are the sums of the purchase lines.
inline constexpr int SelfAssessedPurchaseLines = 5;
inline constexpr int SelfAssessedSalesLine = 5;

struct SelfAssessedEntry {
  JournalEntry purchase; // the header, the purchase lines and line 5's VAT code (codiva(5))
  QString salesNumber;   // Text2x: the number the line takes in the sales journal
  QString customer;      // Text5x
};

// What a registration wrote.
struct SelfAssessedRegistration {
  QString documentDate;         // text3 as registered (the registration date when left blank)
  QString protocolKey;          // "00007"
  QString purchaseRegistration; // R1, "00000042"
  QString salesRegistration;    // R2
};

// The purchase side's profile: five lines with accounts, numbered by protocol, no party default.
const JournalProfile& selfAssessedPurchaseProfile();

// Line 5 as the window shows it and the sales journal takes it: the code of `purchase`'s line 5,
// the taxable amounts and the VAT of lines 0 to 4 summed.
JournalLine selfAssessedSalesLine(const JournalEntry& purchase);

// The checks made before anything is read from the books, in their order; the first failing one.
// `entry`'s document date is the one the registration uses.
[[nodiscard]] std::optional<Outcome> selfAssessedRefusal(const SelfAssessedEntry& entry);

// Checks and registers both sides as one unit under the lock of the counter "iv": the protocol
// and the sales number looked up, every name and code read again, then the purchase lines (R1),
// their typed lines, "prot1" raised, the supplier's due dates on the taxable total, and the
// sales line (R2) with its typed line. A refusal or a failure writes nothing and takes no number;
// `done` gets the document date used in either case.
Outcome RegisterSelfAssessedPurchase(const SelfAssessedEntry& entry, SelfAssessedRegistration& done);

} // namespace zenfo
