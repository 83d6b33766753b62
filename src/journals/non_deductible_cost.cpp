#include "journals/non_deductible_cost.h"

#include "common/ansi_text.h"
#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_images.h"
#include "common/first_value.h"
#include "common/globals.h"
#include "common/lookups/look_up.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/whole_file.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "journals/journal_books.h"
#include "journals/journal_mechanics.h"
#include "journals/purchase_protocol.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

// Where the cost account's look-up that could not be read is reported.
constexpr int16_t NonDeductibleLookupPosition = 269;

QString causaleFileName() { return DataPath + QStringLiteral("des.dat"); }

} // namespace

NonDeductibleVat nonDeductibleVatOf(const JournalEntry& entry, int lineCount) {
  NonDeductibleVat found;
  for (int i = 0; i < lineCount && i < MaxJournalLines; ++i) {
    const JournalLine& line = entry.lines[i];
    const VatCodeLookup code = findVatCode(line.vatCode);
    if (code.failed()) return {{}, {}, true};
    if (!code.record || code.record->NonDeductiblePercent <= 0) continue;
    found.sum += line.vat();
    if (found.account.isEmpty()) found.account = line.account;
  }
  return found;
}

NonDeductibleVat proposedCostPosting(const JournalEntry& entry, int lineCount) {
  if (ParamReadRecord.NonDeductibleVatParam != 1) return {};
  return nonDeductibleVatOf(entry, lineCount);
}

Outcome postNonDeductibleCost(const CostPosting& posting) {
  if (posting.account.isEmpty())
    return Outcome::refusal(QStringLiteral("NON E' STATO INSERITO IL CONTO"), ErrorTitle, QStringLiteral("text50"));
  if (posting.causale.isEmpty())
    return Outcome::refusal(QStringLiteral("NON E' STATA INSERITA LA CAUSALE"), ErrorTitle, QStringLiteral("text200"));
  const std::optional<Currency> amount = amountOfText(posting.amountText);
  if (!amount)
    return Outcome::refusal(QStringLiteral("L'importo inserito non è valido"), ErrorTitle, QStringLiteral("text60"));
  // Gone from the chart since the field accepted it: refused as the field refuses, rather than
  // posted to no account.
  const Read<AccountRecord> account = findAccountByName(posting.account);
  if (lookUp(account, AccountsArchive, NonDeductibleLookupPosition) == Lookup::Failed) return Outcome::failure();
  if (!account || account.record().AccountType != ContoKind) return Outcome::beepOnly(QStringLiteral("text50"));

  WorkSession session;
  if (!session.lockCounter("iv")) return Outcome::failure();
  if (!session.useShared<PurchaseJournalRecord>() || !workingContext().isOpen<CounterRecord>()) return Outcome::failure();
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  const Table<PurchaseJournalRecord> journal = workingContext().tableAsOpen<PurchaseJournalRecord>();
  if (!session.begin(counters, journal)) {
    ReportArchiveError(session.status(), OpWrite, PurchaseBook::archive, 268);
    return Outcome::failure();
  }
  QString registrationNumber;
  for (;;) {
    const std::optional<int32_t> number = takeCounterNumber("iv", 244, 245);
    if (!number) return Outcome::failure();
    // The key's number is the registration's: a counter behind the journal moves both on, so
    // the cost line never shares a registration number with another registration.
    registrationNumber = formatNumber(*number, u"00000000");
    const PurchaseJournalRecord line = nonDeductibleCostLine(posting.registrationDate, posting.protocol,
                                                             amount->toDouble(), account.key, posting.causale, registrationNumber);
    const isam::Status status = journal.put(counterKey("iv", *number), line, isam::InsertOnly);
    if (status == isam::Duplicate) continue;
    ReportArchiveError(status, OpWrite, PurchaseBook::archive, 268);
    if (status != isam::Ok) return Outcome::failure();
    break;
  }
  if (!commitMade(session.commit(), OpWrite, PurchaseBook::archive, 268)) return Outcome::failure();
  return Outcome::success(registrationNumber);
}

QString lastPostedCausale() {
  QString causale;
  return readFirstValue(causaleFileName(), causale, TextEncoding::Ansi) ? causale : QString();
}

void rememberPostedCausale(const QString& causale) {
  QString error;
  // The causale is only proposed again: the posting stands whether or not it is remembered, and a
  // file that could not be written leaves the one before it whole.
  if (!saveWholeFile(causaleFileName(), toAnsi(causale) + "\r\n", error)) return;
}

} // namespace zenfo
