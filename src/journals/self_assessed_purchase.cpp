/*
 * Registers a purchase on which the buyer accounts for the VAT, as two linked registrations: the
 * supplier's lines in the purchase journal and one balancing line in the sales journal. The sales
 * line is not typed but derived from the purchase totals. The entry is checked first, the
 * supplier's due dates are planned, and then look-ups, duplicate checks and writes follow under
 * the "iv" lock. Both registrations, the typed lines, the counters and the due dates share one
 * engine unit, so one side is never committed without the other.
 */
#include "journals/self_assessed_purchase.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/due_date_generation.h"
#include "common/globals.h"
#include "common/lookups/name_kinds.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "journals/journal_books.h"
#include "journals/numbered_insert.h"
#include "journals/purchase_protocol.h"
#include "masterdata/accounts_file.h"

namespace zenfo {

namespace {

const QString InvalidDate = QStringLiteral("La data inserita non è valida");

// Where the take of a registration number is reported, on either side.
constexpr int16_t RegistrationRead = 244, RegistrationWrite = 245;

// The sales line of the registration: the journal's own form of the number, the registration
// date as the document's date, no account.
JournalEntry salesSide(const SelfAssessedEntry& entry) {
  // Built from the entry after its blank document date has been filled in. Only one line is set;
  // the others stay as a new entry has them.
  JournalEntry sales;
  sales.registrationDate = entry.purchase.registrationDate;
  sales.documentNumber = entry.salesNumber;
  sales.documentDate = entry.purchase.registrationDate;
  sales.party = entry.customer;
  sales.lines[SelfAssessedSalesLine] = selfAssessedSalesLine(entry.purchase);
  return sales;
}

// The rate of the sales line's code, read again under the lock as the purchase lines' are.
// The sales line's code, read again: its rate, and the code as the table spells it on the line.
[[nodiscard]] std::optional<Outcome> resolveSalesCode(JournalLine& line, QString& rateText) {
  const VatCodeLookup code = findVatCode(line.vatCode);
  // A table that could not be read is a failure, while a code the table lacks is a refusal that
  // names the field to correct. Testing the failure first keeps a read error from being told as an
  // unknown code.
  if (code.failed()) return Outcome::failure();  // reported by the look-up
  if (!code.record)
    return Outcome::refusal(unknownVatCodeMessage(line.vatCode), VatCodeTitle, QStringLiteral("codiva(5)"));
  rateText = numberText(code.record->VatRate);
  // The sales record is built from this line later, so it stores the table's spelling rather than
  // the typed one.
  line.vatCode = code.record->VatCode;
  return std::nullopt;
}

} // namespace

// Built once and shared. It drives the look-up of the purchase lines; the sales line is written
// with another profile, the one without accounts.
const JournalProfile& selfAssessedPurchaseProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p;
    p.side = JournalSide::Purchases;
    p.lineCount = SelfAssessedPurchaseLines;
    p.protocol = true;
    return p;
  }();
  return profile;
}

// Folds the purchase lines into one: 100.00 with VAT 22.00 and 50.00 with VAT 11.00 give a taxable
// amount of 150.00 and VAT of 33.00. The amounts are stored as text, as if typed, because the
// line's own accessors read them back from there. Only the VAT code comes from the entry itself,
// from the slot reserved for the sales line.
JournalLine selfAssessedSalesLine(const JournalEntry& purchase) {
  const JournalTotals totals = RecalcTotals(purchase, SelfAssessedPurchaseLines);
  JournalLine line;
  line.taxableText = formatAmount(totals.taxable);
  line.vatCode = purchase.lines[SelfAssessedSalesLine].vatCode;
  line.vatText = formatAmount(totals.vat);
  return line;
}

// Runs the checks in list order and returns the first that refuses, so the order decides which
// message the user sees. The checks receive the purchase alone; the two about the customer and the
// sales number reach the whole entry by reference, which holds because the list does not outlive
// this call.
std::optional<Outcome> selfAssessedRefusal(const SelfAssessedEntry& entry) {
  // Has to stay a compile-time constant: the checks with an empty capture list use it.
  const int lines = SelfAssessedPurchaseLines;
  // A line with a registration date the journal cannot file under is never written, whoever
  // typed it: the dates are checked first, as their fields check them.
  EntryChecks checks{
      {[](const JournalEntry& e) { return !isValidDateText(e.registrationDate, DateYearRule::WorkYearOnly); },
       InvalidDate, ErrorTitle, QStringLiteral("text1")},
      {[](const JournalEntry& e) { return !isValidDateText(e.documentDate, DateYearRule::Years1900To2099); },
       InvalidDate, ErrorTitle, QStringLiteral("text3")},
      {[](const JournalEntry& e) { return DateToKey(e.registrationDate) < DateToKey(e.documentDate); },
       QStringLiteral("La data di registrazione è precedente alla data del documento"), QString(), QString()},
      {[](const JournalEntry& e) { return e.party.isEmpty(); }, QStringLiteral("NON E' STATO INSERITO IL FORNITORE"),
       ErrorTitle, QStringLiteral("Text5")},
      {[](const JournalEntry& e) { return e.protocol.toLongLong() == 0; },
       QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"), ErrorTitle, QStringLiteral("text7")},
      {[&](const JournalEntry&) { return entry.customer.isEmpty(); }, QStringLiteral("NON E' STATO INSERITO IL CLIENTE"),
       ErrorTitle, QStringLiteral("Text5x")},
      {[&](const JournalEntry&) { return entry.salesNumber.toLongLong() == 0; },
       QStringLiteral("NON E' STATO INSERITO IL NUMERO DELLA FATTURA"), ErrorTitle, QStringLiteral("Text2x")},
      {[](const JournalEntry& e) {
         // One line with an amount other than zero is enough, whatever its sign; the sign of the
         // whole document is judged by the next check.
         return std::none_of(e.lines.begin(), e.lines.begin() + lines,
                             [](const JournalLine& l) { return !l.taxable().isZero(); });
       },
       QStringLiteral("Non è stato inserito nessun imponibile"), ErrorTitle, QString(), false},
      // The journal tells a supplier's credit note by the sign of its amounts: a purchase below 0
      // would reopen as one.
      {[](const JournalEntry& e) { return RecalcTotals(e, lines).document.isNegative(); },
       QStringLiteral("L'importo del documento non può essere negativo"), ErrorTitle, QStringLiteral("Text6")},
      {[](const JournalEntry& e) { return balanceDifference(e.total(), RecalcTotals(e, lines).document).has_value(); },
       QString(), BalanceTitle, QString()},
  };
  // An amount the fields could not read refuses before the first check that reads the amounts
  // (the seven above read none).
  constexpr int FirstAmountCheck = 7;
  // Inserted by position, so a check added to or removed from the seven at the front has to move
  // FirstAmountCheck with it.
  const EntryChecks unreadable = unreadableAmountChecks(lines, true);
  checks.insert(checks.begin() + FirstAmountCheck, unreadable.begin(), unreadable.end());
  for (EntryCheck& check : lineChecks(lines, true)) checks.push_back(std::move(check));
  // Comes last, so faults in the purchase lines are told before a missing code on the sales line.
  checks.push_back({[](const JournalEntry& e) { return e.lines[SelfAssessedSalesLine].vatCode.trimmed().isEmpty(); },
                    QStringLiteral("NON E' STATO INSERITO IL CODICE IVA"), ErrorTitle, QStringLiteral("codiva(5)")});

  std::optional<Outcome> refusal = firstRefusal(checks, entry.purchase);
  // The balance message depends on the amounts, so its check carries an empty text that is filled
  // in here. The title is the only mark of that check: another one using BalanceTitle would get
  // its message overwritten. The value is there because the check refused on the same two
  // arguments.
  if (refusal && refusal->title == BalanceTitle)
    refusal->message = *balanceDifference(entry.purchase.total(), RecalcTotals(entry.purchase, lines).document);
  return refusal;
}

// The order is strict: checks, due date plan, "iv" lock, look-ups and duplicate checks, remaining
// locks, unit, commit. Up to the start of the unit a refusal has written nothing; after it every
// error returns before the commit.
Outcome RegisterSelfAssessedPurchase(const SelfAssessedEntry& typed, SelfAssessedRegistration& done) {
  SelfAssessedEntry entry = typed;
  JournalEntry& purchase = entry.purchase;
  // A document date left blank, as a bare mask or as the mask with only the year, becomes the
  // registration date. This has to precede the checks, which would refuse a blank date, and the
  // due dates, which are counted from it.
  if (isBlankDateMask(purchase.documentDate) || purchase.documentDate == YearDateMask ||
      purchase.documentDate.trimmed().isEmpty())
    purchase.documentDate = purchase.registrationDate;
  // Set before the checks, so the caller learns the date used even when the document is refused.
  // The other fields of `done` wait for the commit.
  done.documentDate = purchase.documentDate;
  if (std::optional<Outcome> refusal = selfAssessedRefusal(entry)) return *refusal;

  const JournalProfile& profile = selfAssessedPurchaseProfile();
  JournalEntry sales = salesSide(entry);
  // A reference, not a copy: the code respelled by the later look-up shows through it.
  const JournalLine& salesLine = sales.lines[SelfAssessedSalesLine];
  const JournalTotals totals = RecalcTotals(purchase, SelfAssessedPurchaseLines);
  // The supplier is owed the taxable amount alone: the VAT is the buyer's to pay. Planned before
  // any lock, since missing terms are told in a box.
  PlannedDocumentDueDates dueDates;
  // With a taxable amount of 1000.00 and VAT of 220.00, the plan covers 1000.00. A document with a
  // total of zero gets no plan, and the empty one then skips both the due date lock and the
  // insert.
  if (!purchase.total().isZero()) {
    const std::optional<PlannedDocumentDueDates> planned = planDocumentDueDates(
        {purchase.party, totals.taxable, purchase.documentNumber, DateToKey(purchase.documentDate)});
    if (!planned) return Outcome::failure();
    dueDates = *planned;
  }

  // Everything from the look-ups to the last line happens under one lock of "iv": a protocol or a
  // sales number another workstation takes meanwhile refuses the whole document.
  WorkSession session;
  if (!session.lockCounter("iv")) return Outcome::failure();
  QString supplierKey;
  if (std::optional<Outcome> stale = resolveParty(purchase.party, SupplierKind, QStringLiteral("Text5"), supplierKey))
    return *stale;
  ResolvedLines resolved;
  if (std::optional<Outcome> stale = resolveLines(profile, purchase, resolved)) return *stale;
  session.useShared<PurchaseJournalRecord>();
  session.useShared<SalesJournalRecord>();
  session.useShared<EntryLineRecord>();
  session.useShared<SupplierDues>();
  if (!session.opened() || !workingContext().isOpen<CounterRecord>()) return Outcome::failure();
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  const Table<PurchaseJournalRecord> purchases = workingContext().table<PurchaseJournalRecord>();
  const Table<SalesJournalRecord> salesJournal = workingContext().table<SalesJournalRecord>();
  const Table<EntryLineRecord> typedLines = workingContext().table<EntryLineRecord>();
  const Table<DueDateRecord> dues = workingContext().table<SupplierDues>();

  // The check has three answers, and an unreadable journal counts as a failure, never as a free
  // number. It holds until the commit because the "iv" lock is already taken.
  const NumberCheck protocolCheck = protocolRegistered(purchases, purchase.protocol);
  if (protocolCheck == NumberCheck::Unread) return Outcome::failure();
  if (protocolCheck == NumberCheck::Taken)
    return takenProtocolRefusal(purchases).outcome;
  // The typed sales number is turned into the journal's key form first, so the comparison does not
  // depend on how it was typed.
  const QString salesKey = DocumentNumberKey(entry.salesNumber, false);
  const NumberCheck document = documentNumberRegistered(salesJournal, salesKey);
  if (document == NumberCheck::Unread) return Outcome::failure();
  if (document == NumberCheck::Taken)
    return Outcome::refusal(QStringLiteral("Fattura già registrata"), QString(), QStringLiteral("Text2x"));
  QString customerKey, salesRateText;
  if (std::optional<Outcome> stale = resolveParty(entry.customer, CustomerKind, QStringLiteral("Text5x"), customerKey))
    return *stale;
  if (std::optional<Outcome> stale = resolveSalesCode(sales.lines[SelfAssessedSalesLine], salesRateText)) return *stale;

  // The remaining counters are locked only once no refusal is left, so a refused document never
  // holds them. All are taken before the unit begins, and the due date counter only when there is
  // something to write.
  if (!session.lockCounter("prot1")) return Outcome::failure();
  if (!dueDates.empty() && !session.lockCounter(dueDates.counter())) return Outcome::failure();
  if (!session.lockCounter("dati")) return Outcome::failure();

  // Every table written below has to be named here, the counters included, for its changes to
  // stand or fall with the document.
  if (!session.begin(counters, purchases, salesJournal, typedLines, dues)) {
    ReportArchiveError(session.status(), OpWrite, PurchaseBook::archive, PurchaseBook::lineInsert);
    return Outcome::failure();
  }

  const std::optional<int32_t> r1 = takeCounterNumber("iv", RegistrationRead, RegistrationWrite);
  if (!r1) return Outcome::failure();
  const QString purchaseRegistration = formatNumber(*r1, u"00000000");
  const PurchaseLineContext context{supplierKey, purchaseRegistration};
  for (int i = 0; i < SelfAssessedPurchaseLines; ++i) {
    // Lines without a taxable amount leave no journal record, though the next loop still keeps
    // them as typed if they name an account.
    if (purchase.lines[i].taxable().isZero()) continue;
    const PurchaseJournalRecord line =
        purchaseJournalLine(context, purchase, i, resolved.accountKeys[i], resolved.vatRateTexts[i]);
    if (!insertNumbered(purchases, "iv", PurchaseBook::lineRead, PurchaseBook::lineWrite, PurchaseBook::lineInsert, line))
      return Outcome::failure();
  }
  for (int i = 0; i < SelfAssessedPurchaseLines; ++i)
    if (!purchase.lines[i].account.isEmpty() &&
        !insertNumbered(typedLines, "dati", PurchaseBook::typedRead, PurchaseBook::typedWrite, PurchaseBook::typedInsert,
                        typedEntryLine(purchase, i, purchaseRegistration)))
      return Outcome::failure();
  // The protocol is the number the user typed, not one drawn from a counter, so the counter is
  // brought into line with it afterwards.
  const int32_t protocol = int32_t(purchase.protocol.toLongLong());
  if (!raiseProtocolCounter(protocol)) return Outcome::failure();
  if (!dueDates.empty() && !insertDocumentDueDates(dues, dueDates)) return Outcome::failure();

  // The sales registration takes its number even when the purchase lines add up to nothing.
  const std::optional<int32_t> r2 = takeCounterNumber("iv", RegistrationRead, RegistrationWrite);
  if (!r2) return Outcome::failure();
  const QString salesRegistration = formatNumber(*r2, u"00000000");
  // Lines of 100.00 and -100.00 cancel out: no sales line is written, yet `done` still reports the
  // number taken for that side.
  if (!salesLine.taxable().isZero()) {
    // The account key is empty because the sales side names no account; the customer's key and the
    // rate come from the look-ups made under the lock.
    const SalesJournalRecord line = salesJournalLine(salesWithoutAccountsProfile(), sales, SelfAssessedSalesLine,
                                                     customerKey, QString(), salesRateText, salesRegistration);
    if (!insertNumbered(salesJournal, "iv", SalesBook::lineRead, SalesBook::lineWrite, SalesBook::lineInsert, line))
      return Outcome::failure();
    // Stored whenever the sales line is, without the account test used for the purchase lines,
    // since this line has none.
    if (!insertNumbered(typedLines, "dati", SalesBook::typedRead, SalesBook::typedWrite, SalesBook::typedInsert,
                        typedEntryLine(sales, SelfAssessedSalesLine, salesRegistration)))
      return Outcome::failure();
  }

  if (!commitMade(session.commit(), OpWrite, PurchaseBook::archive, PurchaseBook::lineInsert)) return Outcome::failure();
  // The shared protocol number moves only after the commit, so a failed document leaves it as it
  // was.
  CurrentProtocolNumber = protocol;
  done.protocolKey = protocolKey(purchase.protocol);
  done.purchaseRegistration = purchaseRegistration;
  done.salesRegistration = salesRegistration;
  // The outcome carries the purchase number alone; the sales number is found in `done`.
  return Outcome::success(purchaseRegistration);
}

} // namespace zenfo
