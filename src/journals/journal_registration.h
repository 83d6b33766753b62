// Registering a document of a sales-side journal window: the checks as a table, then, under the
// lock of the counter "iv", the registration number, the journal lines, the typed lines, the
// due dates and the party default, all written as one engine unit. A window is its profile:
// what it stores, what it checks before the balance, which due dates it writes.
#pragma once

#include "common/forms/outcome.h"
#include "common/records/journal_records.h"
#include "journals/journal_entry.h"
#include "journals/journal_mechanics.h"
#include "journals/number_check.h"
#include "common/records/table.h"

#include <QString>

namespace zenfo {

enum class DueDateRule {
  None,
  Terms,      // the party's payment terms, for a document total that is not 0
  CreditNote, // with CreditNoteDueDatesParam 1: the negated total, one "rd" due date on the document's date
};

struct JournalProfile {
  JournalSide side = JournalSide::Sales;
  int lineCount = 9;
  bool accounts = true;       // lines name a revenue or cost account
  bool negated = false;       // amounts stored with their sign turned (credit notes)
  bool refuseNegativeTotal = true;
  bool requireTaxable = true; // "Non è stato inserito nessun imponibile" before the balance
  bool requireTotal = false;  // an empty or zero document amount refused before the balance
  DueDateRule dueDates = DueDateRule::Terms;
  QString defaultPrefix;      // "FV", "FA"; empty: the window keeps no party default
  // A revision writes due dates only where the registration it replaces had them: a journal
  // line of this kind may be the self-assessed sales side of a purchase, which no customer owes.
  bool dueDatesOnlyWhereTheyWere = false;
  // The purchase side numbers its documents by protocol (text7): the protocol is required,
  // looked up again under the lock and raises "prot1"; the supplier's number is free text.
  bool protocol = false;
  // The protocol looked up in the journal right after its own check, before any amount.
  bool earlyProtocolCheck = false;
};

// The sales invoice window's profile.
const JournalProfile& salesInvoiceProfile();
// The purchase invoice window's profile, and that of the window without accounts.
const JournalProfile& purchaseInvoiceProfile();
const JournalProfile& purchaseWithoutAccountsProfile();
// The purchase invoice that goes on to its non-deductible VAT posting: no supplier default.
const JournalProfile& purchaseInvoiceBeforeCostProfile();
// The revision of an invoice without accounts: the amount is not asked for, a taxable amount is.
const JournalProfile& purchaseWithoutAccountsRevisionProfile();
// The supplier credit note's: nine lines, the amounts stored negated.
const JournalProfile& purchaseCreditNoteProfile();

// The customer credit note window's profile.
const JournalProfile& creditNoteProfile();

// The profile of the sales invoices registered without revenue accounts.
const JournalProfile& salesWithoutAccountsProfile();

// What a registration wrote, for the window that follows it up.
struct JournalRegistration {
  QString documentDate;       // text3 as registered (the registration date when left blank)
  QString documentNumberKey;  // "00017", "20017"; the protocol's five digits on the purchase side
  QString registrationNumber; // "00000042"
  // Refused because the protocol was taken meanwhile: the first free one, for the field.
  QString proposedProtocol;
};

// The keys of the lines' accounts and their codes' rates, read again from the chart and the VAT
// table before a registration writes.
struct ResolvedLines {
  std::array<QString, MaxJournalLines> accountKeys;
  std::array<QString, MaxJournalLines> vatRateTexts;
};
// Reads them for the first lineCount lines of `profile`: an account gone from the chart or no
// longer of kind "cc", or a code gone or refused, is refused as its field would (a beep, the
// focus there), and a look-up that could not be read is a failure (reported). A code found is
// put in the entry as the table spells it, whatever case it was typed in, so every register,
// settlement and file groups the lines under one code.
[[nodiscard]]
std::optional<Outcome> resolveLines(const JournalProfile& profile, JournalEntry& entry, ResolvedLines& resolved);

// The key of the party named `name`, read again under the lock: a name gone from the chart, or
// one of another kind than `kind` ("c" or "f"), refuses as its field `field` would; a look-up
// that could not be read is a failure (reported).
[[nodiscard]]
std::optional<Outcome> resolveParty(const QString& name, const QString& kind, const QString& field, QString& key);

// A registration as a revision window loaded it (journal_revision.h).
struct LoadedRegistration;

// Every refusal of `profile` for `entry`, in order, up to the first failing one; `documentDate`
// is the document date the registration uses. Reads "iv" for the duplicate number; a number
// check that could not read gives a failure (reported), never a registration.
[[nodiscard]] std::optional<Outcome> registrationRefusal(const JournalProfile& profile, const JournalEntry& entry,
                                           const QString& documentDate, const QString& ownRegistration = {});

// Whether a journal line other than those of `ownRegistration` carries the document number key.
// Opens and closes "iv"; Unread when it could not be opened or read (reported).
[[nodiscard]] NumberCheck documentNumberRegistered(const QString& key, const QString& ownRegistration = {});
// The same on an open sales journal, for a check repeated under the registration's lock.
[[nodiscard]] NumberCheck documentNumberRegistered(const Table<SalesJournalRecord>& journal, const QString& key,
                                                   const QString& ownRegistration = {});

// Checks and registers; Done with the registration in `done`. A refusal or a failure writes
// nothing and takes no number. `done` also gets the document date used when refused. With
// `replaced`, the document takes the place of that registration in the same unit: its journal
// lines and its open due dates go, its own lines are no duplicate, no party default is stored.
Outcome registerJournalDocument(const JournalProfile& profile, const JournalEntry& entry, JournalRegistration& done,
                                const LoadedRegistration* replaced = nullptr);

// The sales invoice of mcfv.
Outcome RegisterSalesInvoice(const JournalEntry& entry, JournalRegistration& done);
// The purchase invoice of MCFA; the non-deductible VAT posting that may follow is the window's.
Outcome registerPurchaseInvoice(const JournalEntry& entry, JournalRegistration& done);

// The customer credit note of mccv: the amounts stored negated.
Outcome RegisterCustomerCreditNote(const JournalEntry& entry, JournalRegistration& done);

// The journal line `line` of a registration, from a cleared record.
SalesJournalRecord salesJournalLine(const JournalProfile& profile, const JournalEntry& entry, int line,
                                    const QString& partyKey, const QString& accountKey, const QString& vatRateText,
                                    const QString& registrationNumber);
// The typed line `line` as the fields show it.
EntryLineRecord typedEntryLine(const JournalEntry& entry, int line, const QString& registrationNumber);

} // namespace zenfo
