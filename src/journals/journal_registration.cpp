/*
 * Turns a filled-in journal window into stored records, for the sales and the purchase book alike.
 * A profile carries the differences between windows, and one template does the work for whichever
 * book the profile's side selects. Data goes from the typed entry through an ordered table of
 * checks, then through look-ups that turn names and codes into keys and rates, and last into
 * journal lines, typed lines, due dates and counters. The first checks run without the counter
 * locks; once these are held, the number or protocol is looked up again, because it may have been
 * taken in between. All writes sit between one begin and one commit.
 */
#include "journals/journal_registration.h"

#include "common/lookups/name_index.h"
#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/due_date_generation.h"
#include "common/globals.h"
#include "common/lookups/look_up.h"
#include "common/lookups/name_kinds.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "journals/journal_books.h"
#include "journals/journal_revision.h"
#include "journals/numbered_insert.h"
#include "journals/party_defaults.h"
#include "journals/purchase_protocol.h"
#include "masterdata/accounts_file.h"

#include <type_traits>
#include <vector>

namespace zenfo {

namespace {

// Shared by the check table and by the repeated look under the lock, so the operator reads the
// same words whichever of the two finds the duplicate.
const QString DuplicateMessage = QStringLiteral("Fattura già registrata");

constexpr int16_t PartyDefaultsArchive = 51;
// Where a look for a registered document number that could not read "iv" is reported.
constexpr int16_t DocumentLookupPosition = 246;
// Where a party's or an account's look-up under the lock that could not be read is reported.
constexpr int16_t NameLookupPosition = 247;

// What the registration learns from the chart and the VAT table before it writes: read before
// any lock, so a name gone on another workstation refuses as its field would.
struct ResolvedEntry : ResolvedLines {
  // Filled by resolve through resolveParty; the same key then goes into every journal line of the
  // document and into the party default.
  QString partyKey;
};

// A name or code that no longer holds: refused as its field would refuse it, saying why.
Outcome staleField(const QString& message, const QString& focus, const QString& title = ErrorTitle) {
  // The parameter order differs from that of Outcome::refusal: here the focus comes before the
  // title, so that the title can be left to its default.
  return Outcome::refusal(message, title, focus);
}

// The credit note and the revisions look the protocol up before the amounts, and say so with
// the focus back in the protocol; the look-up is made again under the lock all the same.
Outcome earlyProtocolRefusal() {
  // The message doubles as a marker: registerInBook compares a refusal's message with
  // ProtocolRegisteredMessage to know that the first free protocol must be looked for. Another
  // wording here would skip that step.
  return Outcome::refusal(ProtocolRegisteredMessage, ErrorTitle, QStringLiteral("text7"));
}

// Another workstation took the protocol since it was proposed, or the typed one is another
// registration's: the message names the first free one at this moment. A new document also gets
// it in the field, and the focus waits there for the operator to confirm it (the number may be
// written on the paper document already); a revision keeps what the operator typed.
Outcome protocolTakenRefusal(const QString& ownRegistration, JournalRegistration& done,
                             const Table<PurchaseJournalRecord>& journal) {
  const ProtocolRefusal taken = takenProtocolRefusal(journal, ownRegistration);
  if (ownRegistration.isEmpty()) done.proposedProtocol = taken.firstFree;
  return taken.outcome;
}
// `found` is the refusal of the look-up that found the protocol taken, kept as it is when the
// journal does not open again to find the first free one.
Outcome protocolTakenRefusal(const Outcome& found, const QString& ownRegistration, JournalRegistration& done) {
  // The refusal being handled came from the check table, before registerInBook opened its own
  // session, so the journal has to be opened here for the search.
  WorkSession session;
  if (!session.useShared<PurchaseJournalRecord>()) return found;
  return protocolTakenRefusal(ownRegistration, done, workingContext().tableAsOpen<PurchaseJournalRecord>());
}

// The party goes first, so its field gets the focus when both the party and a line are stale. The
// entry is not const because resolveLines rewrites its VAT codes.
[[nodiscard]]
std::optional<Outcome> resolve(const JournalProfile& profile, JournalEntry& entry, ResolvedEntry& resolved) {
  const QString partyKind = profile.side == JournalSide::Sales ? CustomerKind : SupplierKind;
  if (std::optional<Outcome> stale = resolveParty(entry.party, partyKind, QStringLiteral("Text5"), resolved.partyKey))
    return stale;
  return resolveLines(profile, entry, resolved);
}

// Scans the lines whose key is exactly `key` and stops at the first one that belongs to another
// registration. When "00000042" is revised under document number "00017", its own lines are passed
// over and the result is Free; one line of "00000040" under the same number gives Taken. With an
// empty `ownRegistration` any line with the number counts.
NumberCheck journalHasOtherLine(const Table<SalesJournalRecord>& journal, const QString& key,
                                const QString& ownRegistration) {
  bool other = false;
  const isam::Status status = journal.scan(
      Table<SalesJournalRecord>::on<&SalesJournalRecord::DocumentNumber>, KeyText(key), KeyText(key), Direction::Forward,
      [&](const Read<SalesJournalRecord>& line) {
        // Assigned afresh for each line, yet a true value is never overwritten, because returning
        // false ends the scan at once.
        other = line.record().DocumentNumber == key &&
                (ownRegistration.isEmpty() || line.record().RegistrationNumber != ownRegistration);
        return !other;
      });
  // The status is tested before `other`: a scan broken off by a read error has proved nothing, and
  // Free would let a duplicate through.
  if (!readFinished(status, journal.archive(), DocumentLookupPosition)) return NumberCheck::Unread;
  return other ? NumberCheck::Taken : NumberCheck::Free;
}

} // namespace

// Callers outside this unit reach the scan through this overload, passing a journal they already
// hold open.
NumberCheck documentNumberRegistered(const Table<SalesJournalRecord>& journal, const QString& key,
                                     const QString& ownRegistration) {
  return journalHasOtherLine(journal, key, ownRegistration);
}

// `key` is written only when the name is found; after a refusal or a failure it keeps what the
// caller had in it. A `kind` other than CustomerKind is looked up as a supplier.
std::optional<Outcome> resolveParty(const QString& name, const QString& kind, const QString& field, QString& key) {
  // In any letter case, as the name field takes it.
  const NameKind nameKind = kind == CustomerKind ? NameKind::Customer : NameKind::Supplier;
  ChartEntry party;
  switch (findChartNameAnyCase(name, nameKind, NameLookupPosition, party)) {
    case Lookup::Failed: return Outcome::failure();
    case Lookup::NotFound: return staleField(unknownNameMessage(nameKind, name), field);
    case Lookup::Found: break;
  }
  key = party.key;
  return std::nullopt;
}

// Stops at the first stale line, so lines before it may already have their code respelled in
// `entry`. A line without an account or a VAT code leaves its slot in `resolved` untouched, which
// is an empty string for a freshly built one.
std::optional<Outcome> resolveLines(const JournalProfile& profile, JournalEntry& entry, ResolvedLines& resolved) {
  for (int i = 0; i < profile.lineCount; ++i) {
    JournalLine& line = entry.lines[i];
    if (profile.accounts && !line.account.isEmpty()) {
      const Read<AccountRecord> account = findAccountByName(line.account);
      // A failed read must be told apart before the emptiness test below, or an unreadable chart
      // would be refused as an unknown account name.
      if (lookUp(account, AccountsArchive, NameLookupPosition) == Lookup::Failed) return Outcome::failure();
      if (!account || account.record().AccountType != ContoKind)
        return staleField(unknownNameMessage(NameKind::Account, line.account), QStringLiteral("controp(%1)").arg(i));
      resolved.accountKeys[i] = account.key;
    }
    if (!line.vatCode.trimmed().isEmpty()) {
      const VatCodeLookup code = findVatCode(line.vatCode);
      // A code that could not be looked up (reported) registers nothing.
      if (code.failed()) return Outcome::failure();
      // The lines below dereference code.record, so a code missing from the table has to be turned
      // back here, by the refusal that keeps the focus.
      const LineVat vat = lineVatFor(line.vatCode, code.record, line.taxable(), profile.side);
      if (vat.keepsFocus()) return staleField(vat.refusal, QStringLiteral("codiva(%1)").arg(i), VatCodeTitle);
      resolved.vatRateTexts[i] = numberText(code.record->VatRate);
      // The new spelling reaches the journal line, the typed line and the party default, since all
      // three are built from this same entry later on.
      line.vatCode = code.record->VatCode;
    }
  }
  return std::nullopt;
}

// Built once, on first use, and then shared by reference. The other purchase profiles start from a
// copy of it, so a field changed here changes them too unless they set it themselves. The line
// count may not exceed MaxJournalLines, the size of the arrays in ResolvedLines.
const JournalProfile& purchaseInvoiceProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p;
    p.side = JournalSide::Purchases;
    p.lineCount = 14;
    p.defaultPrefix = PurchaseDefaultPrefix;
    p.protocol = true;
    return p;
  }();
  return profile;
}

// With `accounts` off, resolveLines fills no account key, so there would be no account to remember
// for the supplier; the prefix is cleared and that step is skipped.
const JournalProfile& purchaseWithoutAccountsProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p = purchaseInvoiceProfile();
    p.lineCount = 9;
    p.accounts = false;
    p.requireTaxable = false;
    p.requireTotal = true;
    p.defaultPrefix.clear();
    return p;
  }();
  return profile;
}

// Same checks and same writes as the purchase invoice; the empty prefix alone makes registerInBook
// leave the party default out.
const JournalProfile& purchaseInvoiceBeforeCostProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p = purchaseInvoiceProfile();
    p.defaultPrefix.clear();
    return p;
  }();
  return profile;
}

// Swaps the two requirements of the profile it copies: a zero total passes its own check, but at
// least one taxable amount must be there.
const JournalProfile& purchaseWithoutAccountsRevisionProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p = purchaseWithoutAccountsProfile();
    // An invoice emptied of every amount is no correction: "&Elimina" is there for that.
    p.requireTotal = false;
    p.requireTaxable = true;
    return p;
  }();
  return profile;
}

// A taxable amount is not demanded, only a document total. The early protocol check makes even a
// new credit note look its protocol up in the check table, which a new purchase invoice does only
// under the lock.
const JournalProfile& purchaseCreditNoteProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p = purchaseInvoiceProfile();
    p.lineCount = 9;
    p.negated = true;
    p.requireTaxable = false;
    p.requireTotal = true;
    p.dueDates = DueDateRule::CreditNote;
    p.defaultPrefix.clear();
    p.earlyProtocolCheck = true;
    return p;
  }();
  return profile;
}

// Everything but the prefix comes from the defaults of JournalProfile: sales side, nine lines with
// accounts, due dates by the party's terms.
const JournalProfile& salesInvoiceProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p;
    p.defaultPrefix = SalesDefaultPrefix;
    return p;
  }();
  return profile;
}

// refuseNegativeTotal stays on, because the operator types positive amounts and the sign is turned
// only on storing: 100 typed becomes -100 in the journal.
const JournalProfile& creditNoteProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p;
    p.negated = true;
    p.requireTaxable = false;
    p.requireTotal = true;
    p.dueDates = DueDateRule::CreditNote;
    return p;
  }();
  return profile;
}

// dueDatesOnlyWhereTheyWere matters only when a registration is being replaced; a new document
// under this profile gets its due dates by the terms as usual.
const JournalProfile& salesWithoutAccountsProfile() {
  static const JournalProfile profile = [] {
    JournalProfile p;
    p.accounts = false;
    p.dueDatesOnlyWhereTheyWere = true;
    return p;
  }();
  return profile;
}

// For callers that hold no open journal: opens it for the length of the look. A journal that does
// not open gives Unread, not Free.
NumberCheck documentNumberRegistered(const QString& key, const QString& ownRegistration) {
  WorkSession session;
  if (!session.useShared<SalesJournalRecord>()) return NumberCheck::Unread; // the open was reported
  return journalHasOtherLine(workingContext().tableAsOpen<SalesJournalRecord>(), key, ownRegistration);
}

// Builds the checks in the order the operator should meet them and hands them to firstRefusal.
// Several checks capture locals and parameters by reference, so the table must be evaluated inside
// this call and not kept. The date that is checked is the `documentDate` argument, not the field
// in `entry`.
std::optional<Outcome> registrationRefusal(const JournalProfile& profile, const JournalEntry& entry,
                                           const QString& documentDate, const QString& ownRegistration) {
  const int lines = profile.lineCount;
  bool unread = false;
  // Both Taken and Unread stop the table here; `unread` remembers which of them it was, so that
  // the refusal can be turned into a failure at the end.
  auto notFree = [&unread](NumberCheck found) {
    unread = found == NumberCheck::Unread;
    return found != NumberCheck::Free;
  };
  // Both dates are proved valid before their keys are compared. A registration on the very day of
  // the document passes, since only an earlier one is refused.
  EntryChecks checks{
      {[](const JournalEntry& e) { return !isValidDateText(e.registrationDate, DateYearRule::WorkYearOnly); },
       QStringLiteral("La data inserita non è valida"), ErrorTitle, QStringLiteral("text1")},
      {[&](const JournalEntry&) { return !isValidDateText(documentDate, DateYearRule::Years1900To2099); },
       QStringLiteral("La data inserita non è valida"), ErrorTitle, QStringLiteral("text3")},
      {[&](const JournalEntry& e) { return DateToKey(e.registrationDate) < DateToKey(documentDate); },
       QStringLiteral("La data di registrazione è precedente alla data del documento"), QString()},
  };
  if (profile.protocol) {
    checks.push_back({[](const JournalEntry& e) { return e.party.isEmpty(); },
                      QStringLiteral("NON E' STATO INSERITO IL FORNITORE"), ErrorTitle, QStringLiteral("Text5")});
    // Text that is empty or not a number converts to 0, so this one test covers a blank, a
    // malformed and a zero protocol.
    checks.push_back({[](const JournalEntry& e) { return e.protocol.toLongLong() == 0; },
                      QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"), ErrorTitle,
                      QStringLiteral("text7")});
    // A new invoice skips this look: its protocol is first searched for under the lock, where a
    // taken one also brings the first free number.
    if (profile.earlyProtocolCheck || !ownRegistration.isEmpty()) {
      const Outcome refusal = earlyProtocolRefusal();
      checks.push_back({[&](const JournalEntry& e) { return notFree(protocolRegistered(e.protocol, ownRegistration)); },
                        refusal.message, refusal.title, refusal.focus});
    }
  } else {
    checks.push_back({[](const JournalEntry& e) { return e.party.isEmpty(); },
                      QStringLiteral("NON E' STATO INSERITO IL CLIENTE"), ErrorTitle, QStringLiteral("Text5")});
    checks.push_back({[](const JournalEntry& e) { return e.documentNumber.toLongLong() == 0; },
                      QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"), ErrorTitle,
                      QStringLiteral("Text2")});
    // The key is made from the number and the sectional together, exactly as salesJournalLine
    // stores it, so the search compares like with like.
    checks.push_back({[&](const JournalEntry& e) {
                        return notFree(documentNumberRegistered(DocumentNumberKey(e.documentNumber, e.sectional),
                                                                ownRegistration));
                      },
                      DuplicateMessage, ErrorTitle, QStringLiteral("Text2")});
  }
  // These come before the checks on totals, which would otherwise work on amounts that could not
  // be read.
  for (EntryCheck& check : unreadableAmountChecks(lines, true)) checks.push_back(std::move(check));
  if (profile.requireTotal)
    checks.push_back({[](const JournalEntry& e) { return e.total().isZero(); },
                      QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"), ErrorTitle,
                      QStringLiteral("Text6")});
  if (profile.requireTaxable) checks.push_back(noTaxableCheck(lines));
  // The journal tells a credit note by the sign of its amounts: a negative invoice would reopen
  // as one.
  if (profile.refuseNegativeTotal)
    checks.push_back({[](const JournalEntry& e) { return e.total().isNegative(); },
                      QStringLiteral("L'importo del documento non può essere negativo"), ErrorTitle,
                      QStringLiteral("Text6")});
  // The message is left empty because it depends on the difference found; BalanceTitle marks this
  // refusal so that the text can be put in after the table has run.
  checks.push_back({[lines](const JournalEntry& e) {
                      return balanceDifference(e.total(), RecalcTotals(e, lines).document).has_value();
                    },
                    QString(), BalanceTitle});
  for (EntryCheck& check : lineChecks(lines, profile.accounts)) checks.push_back(std::move(check));

  std::optional<Outcome> refusal = firstRefusal(checks, entry);
  // A number check that could not read refuses as a failure, reported where the read failed.
  if (refusal && unread) return Outcome::failure();
  // Recomputes the same difference the check found, with the same inputs, so the optional holds a
  // value. This rests on BalanceTitle being the title of the balance check alone: another check
  // using it would have its message replaced, or dereference an empty optional.
  if (refusal && refusal->title == BalanceTitle)
    refusal->message = *balanceDifference(entry.total(), RecalcTotals(entry, lines).document);
  return refusal;
}

// Amounts are stored with their sign turned when the profile is negated, so this is the place
// where a credit note becomes recognisable in the journal. The caller passes keys and rate already
// resolved; nothing is looked up here.
SalesJournalRecord salesJournalLine(const JournalProfile& profile, const JournalEntry& entry, int line,
                                    const QString& partyKey, const QString& accountKey, const QString& vatRateText,
                                    const QString& registrationNumber) {
  const JournalLine& typed = entry.lines[line];
  const Currency taxable = profile.negated ? -typed.taxable() : typed.taxable();
  const Currency vat = profile.negated ? -typed.vat() : typed.vat();
  SalesJournalRecord record;
  // Characters four and five of the date text: "15/03/2024" gives "03".
  record.Month = entry.registrationDate.mid(3, 2);
  record.DocumentNumber = DocumentNumberKey(entry.documentNumber, entry.sectional);
  record.DocumentDate = entry.documentDate;
  record.PartyKey = partyKey;
  record.TaxableAmount = taxable.toDouble();
  record.VatCode = typed.vatCode;
  record.VatRateText = vatRateText;
  record.VatAmount = vat.toDouble();
  record.RegistrationDate = entry.registrationDate;
  record.AccountKey = profile.accounts ? accountKey : QString();
  // Reads record.DocumentNumber, so it must stay below the line that sets it. Date first and
  // number after it, the key groups lines by registration date and then by document.
  record.DateNumberKey = DateToKey(entry.registrationDate) + record.DocumentNumber;
  record.RegistrationNumber = registrationNumber;
  record.NoAccountFlag = profile.accounts ? 0 : 1;
  record.PriorYearFlag = entry.priorYear ? 1 : 0;
  // Flagged per line: a line with no VAT has nothing to split, so it stays unflagged even in a
  // split payment document.
  record.SplitPaymentFlag = entry.splitPayment && !vat.isZero() ? QStringLiteral("1") : QString();
  return record;
}

// Keeps the amounts as text and without the sign change of a negated profile, so a credit note
// typed as 100 is kept here as 100 while its journal line holds -100. The VAT code is the table's
// spelling once resolveLines has run.
EntryLineRecord typedEntryLine(const JournalEntry& entry, int line, const QString& registrationNumber) {
  const JournalLine& typed = entry.lines[line];
  EntryLineRecord record;
  record.RegistrationNumber = registrationNumber;
  record.AccountNameText = typed.account;
  record.TaxableText = typed.taxableText;
  record.VatCode = typed.vatCode;
  record.VatText = typed.vatText;
  return record;
}

namespace {

// The document's line `line` in the book's journal.
SalesJournalRecord bookLine(SalesBook, const JournalProfile& profile, const JournalEntry& entry, int line,
                            const ResolvedEntry& resolved, const QString& registrationNumber) {
  // The unnamed first parameter only selects the overload: registerInBook passes Book{} and gets
  // the record type of its book.
  return salesJournalLine(profile, entry, line, resolved.partyKey, resolved.accountKeys[line],
                          resolved.vatRateTexts[line], registrationNumber);
}
PurchaseJournalRecord bookLine(PurchaseBook, const JournalProfile& profile, const JournalEntry& entry, int line,
                               const ResolvedEntry& resolved, const QString& registrationNumber) {
  // The purchase line needs only two flags of the profile, so these travel with the party key and
  // the registration number rather than the whole profile.
  return purchaseJournalLine({resolved.partyKey, registrationNumber, profile.accounts, profile.negated}, entry, line,
                             resolved.accountKeys[line], resolved.vatRateTexts[line]);
}

// `entry` is taken by value because resolving rewrites its VAT codes. The order is fixed: checks
// and look-ups, due date plan, counter locks, opening of the tables, repeated checks, then the
// unit. Whatever can refuse comes before begin; past it a return is either a failure or the
// success.
template <typename Book>
Outcome registerInBook(const JournalProfile& profile, JournalEntry entry, JournalRegistration& done,
                       const LoadedRegistration* replaced) {
  using Record = typename Book::Record;
  constexpr bool sales = std::is_same_v<Book, SalesBook>;
  // Empty for a new document, which makes every journal line found count as another
  // registration's.
  const QString own = replaced ? replaced->registrationNumber : QString();

  if (replaced)
    if (std::optional<Outcome> changed = changedSinceLoaded(*replaced)) return *changed;
  if (std::optional<Outcome> refusal = registrationRefusal(profile, entry, entry.documentDate, own)) {
    // Another workstation that revised the same document a moment ago has registered its number
    // anew: the operator is told the document changed, not that it is a duplicate of itself.
    if (replaced)
      if (std::optional<Outcome> changed = changedSinceLoaded(*replaced)) return *changed;
    // The message is the only sign of which check refused. The refusal already found goes along as
    // the answer to give if the journal cannot be opened again.
    if (profile.protocol && refusal->message == ProtocolRegisteredMessage)
      return protocolTakenRefusal(*refusal, own, done);
    return *refusal;
  }
  ResolvedEntry resolved;
  if (std::optional<Outcome> stale = resolve(profile, entry, resolved)) return *stale;
  // The number the document is told by: the journal's form of the customer's number, or the
  // supplier's number as typed beside the protocol that orders the purchase register.
  const QString documentKey =
      profile.protocol ? entry.documentNumber : DocumentNumberKey(entry.documentNumber, entry.sectional);
  // Planned before any lock: terms gone from "cpag" are told now, and the document gets none.
  PlannedDocumentDueDates dueDates;
  // Under Terms a document of total 0 gets no due dates. Under CreditNote the total is not tested;
  // the parameter alone decides.
  const bool withDueDates = profile.dueDates == DueDateRule::Terms
                                ? !entry.total().isZero()
                                : profile.dueDates == DueDateRule::CreditNote && ParamReadRecord.CreditNoteDueDatesParam == 1;
  // A revision under such a profile whose old registration had no due dates plans none, so neither
  // their counter is locked nor anything inserted for them below.
  if (withDueDates && !(replaced && profile.dueDatesOnlyWhereTheyWere && replaced->dueDates.empty())) {
    // Under split payment the customer pays the taxable amount; the VAT goes to the treasury.
    const Currency payable = entry.splitPayment ? RecalcTotals(entry, profile.lineCount).taxable : entry.total();
    // With a taxable amount of 100 and VAT of 22 the payable amount is 122, or 100 under split
    // payment; a credit note turns these into -122 and -100.
    const Currency amount = profile.negated ? -payable : payable;
    const std::optional<PlannedDocumentDueDates> planned =
        planDocumentDueDates({entry.party, amount, documentKey, DateToKey(entry.documentDate)});
    // No plan at all means the planning failed and ends the registration; an empty plan is a valid
    // answer and goes on without due dates.
    if (!planned) return Outcome::failure();
    dueDates = *planned;
  }

  // "iv" first, then the protocol's and the due dates' counters, all before the unit: waiting
  // may ask the operator.
  WorkSession session;
  if (!session.lockCounter("iv")) return Outcome::failure();
  if (profile.protocol && !session.lockCounter("prot1")) return Outcome::failure();
  if (!dueDates.empty() && !session.lockCounter(dueDates.counter())) return Outcome::failure();
  if (!session.lockCounter("dati")) return Outcome::failure();

  using Dues = typename Book::Dues;
  // The single results are not tested here: session.opened() below answers for all of them. The
  // counters' table is not among them, hence the separate isOpen test before it is used.
  session.useShared<Record>();
  session.useShared<EntryLineRecord>();
  session.useShared<Dues>();
  session.useShared<PartyDefaultRecord>();
  if (!session.opened() || !workingContext().isOpen<CounterRecord>()) return Outcome::failure();
  const WorkingContext& context = workingContext();
  const Table<CounterRecord> counters = context.tableAsOpen<CounterRecord>();
  const Table<Record> journal = context.tableAsOpen<Record>();
  const Table<EntryLineRecord> typedLines = context.tableAsOpen<EntryLineRecord>();
  const Table<DueDateRecord> dues = context.tableAsOpen<Dues>();
  const Table<PartyDefaultRecord> defaults = context.tableAsOpen<PartyDefaultRecord>();

  // Another workstation may have registered the number since the first look.
  if (replaced) {
    // The old due dates are locked before they are compared, so that what the comparison finds
    // unchanged is still unchanged when removeLoaded deletes it.
    if (!lockLoadedDueDates(session, dues, *replaced)) return Outcome::failure();
    if (std::optional<Outcome> changed = changedSinceLoaded(*replaced, journal, dues)) return *changed;
  }
  // From here the answer holds until the commit, as "iv" is locked. For a new purchase invoice
  // this is the first look at its protocol, not a repeat.
  if constexpr (sales) {
    const NumberCheck found = journalHasOtherLine(journal, documentKey, own);
    if (found == NumberCheck::Unread) return Outcome::failure();
    if (found == NumberCheck::Taken) return Outcome::refusal(DuplicateMessage, QString(), QStringLiteral("Text2"));
  } else {
    const NumberCheck found = protocolRegistered(journal, entry.protocol, own);
    if (found == NumberCheck::Unread) return Outcome::failure();
    if (found == NumberCheck::Taken) return protocolTakenRefusal(own, done, journal);
  }

  // Every table written below is named here, the counters included, so that numbers, lines, due
  // dates and defaults are committed together or not at all.
  if (!session.begin(counters, journal, typedLines, dues, defaults)) {
    ReportArchiveError(session.status(), OpWrite, Book::archive, Book::lineInsert);
    return Outcome::failure();
  }
  if (replaced && !removeLoaded(*replaced, journal, dues)) return Outcome::failure();
  // Taken only after the checks have passed and inside the unit, so a refused document uses up no
  // number. 42 becomes "00000042", the text that ties the journal lines to the typed lines.
  const std::optional<int32_t> number = takeCounterNumber("iv", 244, 245);
  if (!number) return Outcome::failure();
  const QString registrationNumber = formatNumber(*number, u"00000000");

  // Lines without a taxable amount are skipped but not closed up: `i` stays the position in the
  // window, which is also the index of the resolved keys and rates.
  for (int i = 0; i < profile.lineCount; ++i) {
    if (entry.lines[i].taxable().isZero()) continue;
    const Record line = bookLine(Book{}, profile, entry, i, resolved, registrationNumber);
    if (!insertNumbered(journal, "iv", Book::lineRead, Book::lineWrite, Book::lineInsert, line))
      return Outcome::failure();
  }
  // With accounts, the account name decides, so a line with an account and no amount is kept as
  // typed although the journal has no line for it. Without accounts, both loops keep the same
  // lines.
  for (int i = 0; i < profile.lineCount; ++i) {
    const JournalLine& line = entry.lines[i];
    const bool typedLine = profile.accounts ? !line.account.isEmpty() : !line.taxable().isZero();
    if (typedLine && !insertNumbered(typedLines, "dati", Book::typedRead, Book::typedWrite, Book::typedInsert,
                                     typedEntryLine(entry, i, registrationNumber)))
      return Outcome::failure();
  }
  if (profile.protocol && !raiseProtocolCounter(int32_t(entry.protocol.toLongLong()))) return Outcome::failure();
  // Tests the same condition as the locking of the due dates' counter above; the two must stay
  // alike, or due dates would be numbered without the lock.
  if (!dueDates.empty() && !insertDocumentDueDates(dues, dueDates)) return Outcome::failure();
  // The first line alone supplies the account and VAT code remembered for the party, whatever the
  // other lines hold.
  if (!replaced && !profile.defaultPrefix.isEmpty()) {
    const isam::Status status = storePartyDefault(defaults, profile.defaultPrefix, resolved.partyKey, resolved.accountKeys[0],
                                             entry.lines[0].vatCode);
    ReportArchiveError(status, OpWrite, PartyDefaultsArchive, 4339);
    if (status != isam::Ok) return Outcome::failure();
  }
  if (!commitMade(session.commit(), OpWrite, Book::archive, Book::lineInsert)) return Outcome::failure();
  // Filled in only after the commit, so a caller never finds the number of a registration that was
  // not written.
  done.documentNumberKey = profile.protocol ? protocolKey(entry.protocol) : documentKey;
  done.registrationNumber = registrationNumber;
  return Outcome::success(registrationNumber);
}

} // namespace

// Works on a copy so that the caller's entry keeps the date as typed, while checks, due dates and
// journal lines all see the one filled in. The profile's side selects the book and its `protocol`
// flag selects the numbering, so the two must agree: purchases with protocol, sales without.
Outcome registerJournalDocument(const JournalProfile& profile, const JournalEntry& typed, JournalRegistration& done,
                                const LoadedRegistration* replaced) {
  JournalEntry entry = typed;
  // A date field left alone may hold a blank mask, the year mask or only spaces; each counts as no
  // date typed.
  if (isBlankDateMask(entry.documentDate) || entry.documentDate == YearDateMask || entry.documentDate.trimmed().isEmpty())
    entry.documentDate = entry.registrationDate;
  done.documentDate = entry.documentDate;
  if (profile.side == JournalSide::Purchases) return registerInBook<PurchaseBook>(profile, entry, done, replaced);
  return registerInBook<SalesBook>(profile, entry, done, replaced);
}

// Passes no replaced registration, so the document is always a new one; revisions have to call
// registerJournalDocument themselves.
Outcome RegisterSalesInvoice(const JournalEntry& entry, JournalRegistration& done) {
  return registerJournalDocument(salesInvoiceProfile(), entry, done);
}

// Uses the profile that stores a supplier default; an invoice registered with
// purchaseInvoiceBeforeCostProfile must go through registerJournalDocument instead.
Outcome registerPurchaseInvoice(const JournalEntry& entry, JournalRegistration& done) {
  return registerJournalDocument(purchaseInvoiceProfile(), entry, done);
}

// Expects the amounts as typed, with a positive total: a caller that negated them first would be
// refused.
Outcome RegisterCustomerCreditNote(const JournalEntry& entry, JournalRegistration& done) {
  return registerJournalDocument(creditNoteProfile(), entry, done);
}

} // namespace zenfo
