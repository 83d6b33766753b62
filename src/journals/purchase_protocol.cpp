/*
 * Proposes protocol numbers, checks them against the purchase journal, raises the counter "prot1"
 * and builds the journal's lines. The counter is where a proposal or a search for a free number
 * starts; the journal itself decides whether a number is taken. Proposing and checking reserve
 * nothing, so a registration has to check again under its own lock. Protocols are stored and
 * looked up in the zero-padded form of protocolKey, which makes their text order the numeric one.
 */
#include "journals/purchase_protocol.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/printed_period_guards.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

constexpr int16_t CountersArchive = 4;
constexpr int16_t PurchaseJournalArchive = 5;
const char* const ProtocolCounter = "prot1";
// Where a look for a registered protocol that could not read the journal is reported.
constexpr int16_t ProtocolLookupPosition = 275;

} // namespace

// Pads but does not cut: "123456" comes back with its six characters.
QString protocolKey(const QString& typed) { return typed.rightJustified(5, u'0'); }

QString ProposeProtocolNumber() {
  CurrentRegisterKey = QString::fromLatin1(ProtocolCounter);
  // A counter read through files another workstation has since replaced would offer a number
  // past the books now in place.
  workingContext().reopenReplacedFiles();
  const Read<CounterRecord> read = workingContext().table<CounterRecord>().find(ProtocolCounter);
  IsamStatus = read.status();
  ReportArchiveError(read.status(), OpRead, CountersArchive, 274);
  // A counter that could not be read is no counter at 0: nothing is proposed on it.
  if (!read && read.status() != isam::NotFound) return {};
  // A missing counter counts as 0, so the first proposal is "1". From 99998 the text is "99999";
  // from 99999 it is empty.
  LastProtocolNumber = read ? read.record().CounterValue : 0;
  CurrentProtocolNumber = LastProtocolNumber + 1;
  if (LastProtocolNumber >= MaxProtocolNumber) return {};
  return QString::number(CurrentProtocolNumber);
}

NumberCheck protocolRegistered(const Table<PurchaseJournalRecord>& journal, const QString& typed,
                               const QString& ownRegistration) {
  const QString key = protocolKey(typed);
  bool other = false;
  // The range starts and ends at the same key, so just the lines of that protocol are visited, and
  // the scan stops at the first one from another registration. `other` is rewritten for each line,
  // and stopping there keeps its true value.
  const isam::Status status = journal.scan(Table<PurchaseJournalRecord>::on<&PurchaseJournalRecord::ProtocolNumber>, KeyText(key),
                                      KeyText(key), Direction::Forward, [&](const Read<PurchaseJournalRecord>& line) {
                                        other = line.record().ProtocolNumber == key &&
                                                line.record().RegistrationNumber != ownRegistration;
                                        return !other;
                                      });
  // Tested before `other`: a scan broken off by an error may not have reached the line that takes
  // the number, so it must not count as Free.
  if (!readFinished(status, journal.archive(), ProtocolLookupPosition)) return NumberCheck::Unread;
  return other ? NumberCheck::Taken : NumberCheck::Free;
}

NumberCheck protocolRegistered(const QString& typed, const QString& ownRegistration) {
  WorkSession session;
  if (!session.useShared<PurchaseJournalRecord>()) return NumberCheck::Unread; // the open was reported
  return protocolRegistered(workingContext().tableAsOpen<PurchaseJournalRecord>(), typed, ownRegistration);
}

std::optional<int32_t> firstFreeProtocol(const Table<PurchaseJournalRecord>& journal, const QString& ownRegistration) {
  const Read<CounterRecord> counter = workingContext().table<CounterRecord>().find(ProtocolCounter);
  if (counter.status() != isam::Ok && counter.status() != isam::NotFound) {
    ReportArchiveError(counter.status(), OpRead, CountersArchive, 274);
    return std::nullopt;
  }
  // With the counter at 41 the candidate is 42. If other registrations hold 42 twice, 43 and 45,
  // the first 42 moves it to 43, the second is now below it and is passed over, 43 moves it to 44,
  // and 45 ends the scan: 44 is free.
  int32_t next = (counter ? counter.record().CounterValue : 0) + 1;
  if (next > MaxProtocolNumber) return std::nullopt;
  // The index orders protocols as numbers: walking up from the counter, each line on the
  // candidate moves it on, and the first protocol past the candidate shows a gap there.
  const isam::Status status =
      journal.scan(Table<PurchaseJournalRecord>::on<&PurchaseJournalRecord::ProtocolNumber>,
                   KeyText(protocolKey(QString::number(next))), std::nullopt, Direction::Forward,
                   [&](const Read<PurchaseJournalRecord>& line) {
                     bool number = false;
                     const int32_t protocol = line.record().ProtocolNumber.toInt(&number);
                     if (!number || protocol < next) return true;
                     if (protocol > next) return false;
                     // A line of `ownRegistration` leaves the candidate where it is, so a document
                     // being revised may be offered its own number.
                     if (line.record().RegistrationNumber != ownRegistration) ++next;
                     return next <= MaxProtocolNumber;
                   });
  if (status != isam::Ok) {
    ReportArchiveError(status, OpRead, PurchaseJournalArchive, 274);
    return std::nullopt;
  }
  if (next > MaxProtocolNumber) return std::nullopt;
  return next;
}

// An empty `firstFree` covers both no number left and a failed read; the message then goes without
// its second line.
ProtocolRefusal takenProtocolRefusal(const Table<PurchaseJournalRecord>& journal, const QString& ownRegistration) {
  const std::optional<int32_t> next = firstFreeProtocol(journal, ownRegistration);
  const QString firstFree = next ? QString::number(*next) : QString();
  const QString message =
      next ? ProtocolRegisteredMessage + QStringLiteral("\nPrimo protocollo libero: ") + firstFree : ProtocolRegisteredMessage;
  return {Outcome::refusal(message, ErrorTitle, QStringLiteral("text7")), firstFree};
}

std::optional<ProtocolRefusal> CheckProtocolNumber(const QString& typed, const QString& registrationDate,
                                                   const QString& ownRegistration) {
  // A journal that does not open refuses nothing here: the registration looks again.
  if (WorkSession session; session.useShared<PurchaseJournalRecord>()) {
    const Table<PurchaseJournalRecord> journal = workingContext().tableAsOpen<PurchaseJournalRecord>();
    // The session lasts to the end of the if block, so the journal is still open while
    // takenProtocolRefusal scans it for a free number.
    switch (protocolRegistered(journal, typed, ownRegistration)) {
    case NumberCheck::Free: break;
    case NumberCheck::Taken: return takenProtocolRefusal(journal, ownRegistration);
    // The journal could not be read through (reported): no protocol is taken on a guess.
    case NumberCheck::Unread: return ProtocolRefusal{Outcome::failure(), {}};
    }
  }
  // A print state that could not be read (reported) lets no protocol through unwarned.
  if (!CheckPurchaseRegisterPrinted(registrationDate)) return ProtocolRefusal{Outcome::failure(), {}};
  return std::nullopt;
}

// Once the lock is granted there is one way out, past unlockCounter: failures go into `ok`,
// because an early return would skip the unlock.
bool raiseProtocolCounter(int32_t protocol) {
  if (!lockCounter(ProtocolCounter)) return false;
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  // Read again under the lock: the value seen when the field was entered may be old by now.
  Read<CounterRecord> read = counters.find(ProtocolCounter);
  bool ok = true;
  if (read.status() == isam::Ok || read.status() == isam::NotFound) {
    CounterRecord counter = read ? read.record() : CounterRecord{};
    // With 41 stored, protocol 44 writes 44, while 40 or 41 writes nothing and still gives true.
    if (protocol > counter.CounterValue) {
      counter.CounterValue = protocol;
      isam::Status status = counters.put(ProtocolCounter, counter, isam::InsertOrReplace);
      // Flushed while the lock is still held, and a failed flush counts as a failed write.
      if (status == isam::Ok) status = counters.flush();
      ReportArchiveError(status, OpWrite, CountersArchive, 273);
      ok = status == isam::Ok;
    }
  } else {
    ReportArchiveError(read.status(), OpRead, CountersArchive, 274);
    ok = false;
  }
  unlockCounter(ProtocolCounter);
  return ok;
}

PurchaseJournalRecord purchaseJournalLine(const PurchaseLineContext& context, const JournalEntry& entry, int line,
                                          const QString& accountKey, const QString& vatRateText) {
  const JournalLine& typed = entry.lines[line];
  // Both amounts change sign together: a credit note of 100 with VAT of 22 is stored as -100 and
  // -22.
  const Currency taxable = context.negated ? -typed.taxable() : typed.taxable();
  const Currency vat = context.negated ? -typed.vat() : typed.vat();
  PurchaseJournalRecord record;
  record.Month = entry.registrationDate.mid(3, 2);
  record.ProtocolNumber = protocolKey(entry.protocol);
  record.DocumentNumber = entry.documentNumber;
  record.DocumentDate = entry.documentDate;
  record.PartyKey = context.supplierKey;
  record.TaxableAmount = taxable.toDouble();
  record.VatCode = typed.vatCode;
  record.VatRateText = vatRateText;
  record.VatAmount = vat.toDouble();
  record.RegistrationDate = entry.registrationDate;
  record.AccountKey = context.withAccounts ? accountKey : QString();
  // The padded protocol follows the date, so lines of one date sort by protocol number.
  record.DateProtocolKey = DateToKey(entry.registrationDate) + record.ProtocolNumber;
  record.RegistrationNumber = context.registrationNumber;
  record.NoAccountFlag = context.withAccounts ? 0 : 1;
  record.PriorYearFlag = entry.priorYear ? 1 : 0;
  return record;
}

PurchaseJournalRecord nonDeductibleCostLine(const QString& registrationDate, const QString& protocol,
                                            double amount, const QString& accountKey, const QString& causale,
                                            const QString& registrationNumber) {
  PurchaseJournalRecord record;
  record.Month = registrationDate.mid(3, 2);
  record.RegistrationDate = registrationDate;
  record.OtherAmount = amount;
  record.AccountKey = accountKey;
  record.Causale = causale;
  // The protocol goes into this sort key alone. ProtocolNumber is left unset, so
  // protocolRegistered does not match the line and it takes no number away from an invoice.
  record.DateProtocolKey = DateToKey(registrationDate) + protocolKey(protocol);
  record.RegistrationNumber = registrationNumber;
  return record;
}

} // namespace zenfo
