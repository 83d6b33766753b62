// The non-deductible VAT of a purchase invoice posted as a cost: the amount proposed from the
// invoice's lines, the posting as a registration of its own in the purchase journal, and the
// causale remembered for the next posting in "des.dat" of the data directory (one file for
// every company, year and workstation).
#pragma once

#include "common/currency.h"
#include "common/forms/outcome.h"
#include "journals/journal_entry.h"

#include <QString>

namespace zenfo {

// The whole VAT of every line whose code the table marks non-deductible, whatever its
// percentage, and the account of the first such line that has one. `unread` when a line's code
// could not be looked up (reported): nothing is proposed, and the invoice is not registered
// without the posting it may need.
struct NonDeductibleVat {
  Currency sum;
  QString account;
  bool unread = false;
};
NonDeductibleVat nonDeductibleVatOf(const JournalEntry& entry, int lineCount);
// The same when NonDeductibleVatParam asks for the posting; nothing to post otherwise.
NonDeductibleVat proposedCostPosting(const JournalEntry& entry, int lineCount);

// What the panel holds when "&Registra" posts: the registered invoice's registration date and
// protocol, and the account, amount and causale typed in the panel.
struct CostPosting {
  QString registrationDate;
  QString protocol;
  QString account;
  QString amountText;
  QString causale;
};

// Checks and posts under the lock of "iv": one journal line whose key's number is also its
// registration number (a key found taken moves both on). Done with that number; a refusal or a
// failure writes nothing.
Outcome postNonDeductibleCost(const CostPosting& posting);

// The causale of the last posting, or nothing when "des.dat" is missing or unreadable.
QString lastPostedCausale();
// Writes "des.dat" whole, as every small file is (saveWholeFile); a failure is ignored, the file
// before it kept and the causale simply not proposed next time.
void rememberPostedCausale(const QString& causale);

} // namespace zenfo
