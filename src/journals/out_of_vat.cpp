/*
 * Loads, registers, replaces and deletes single amounts kept outside VAT in one of three journals.
 * The journal value picks a record type at run time, and generic lambdas then run the same steps
 * on that journal's typed table, which has to be open first. A load keeps the record and its key;
 * replacing or deleting compares that copy with the file again under the lock of "iv" before
 * touching it. Registration checks the entry, takes a number, then deletes and inserts within one
 * unit.
 */
#include "journals/out_of_vat.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/lookups/look_up.h"
#include "common/message.h"
#include "common/numbers.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "journals/journal_revision.h"
#include "masterdata/accounts_file.h"

#include <type_traits>

namespace zenfo {

namespace {

// Gives the R of a Table<R>. The lambdas below see their table as a const reference, so RecordOf
// strips both first; without that the specialisation would not match.
template <typename T>
struct RecordOfTable;
template <typename R>
struct RecordOfTable<Table<R>> {
  using type = R;
};
template <typename T>
using RecordOf = typename RecordOfTable<std::decay_t<T>>::type;

// Where a look-up of the window's record or its account that could not be read is reported.
constexpr int16_t OutOfVatReadPosition = 298;

// Where the three journals differ in their report positions.
struct JournalBook {
  // `insert` also serves for the delete, the unit, the commit and the look for a key already in
  // use, not just for the insert itself.
  int16_t counterRead, counterWrite, insert;
};

const JournalBook& bookOf(OutOfVatJournal journal) {
  static const JournalBook purchases{244, 245, 268};
  static const JournalBook sales{244, 245, 246};
  static const JournalBook receipts{295, 296, 297};
  switch (journal) {
    case OutOfVatJournal::Sales: return sales;
    case OutOfVatJournal::Receipts: return receipts;
    case OutOfVatJournal::Purchases: break;
  }
  return purchases;
}

// Calls `use` with a value of the record type of `journal`, which names its file in the working
// context.
template <typename Use>
auto withRecordType(OutOfVatJournal journal, Use&& use) {
  // Only the type of the value passed matters: it is freshly made and carries no data. `use` is
  // compiled for all three records and has to return the same type for each, as the return type is
  // deduced.
  switch (journal) {
    case OutOfVatJournal::Sales: return use(SalesJournalRecord{});
    case OutOfVatJournal::Receipts: return use(ReceiptsJournalRecord{});
    case OutOfVatJournal::Purchases: break;
  }
  return use(PurchaseJournalRecord{});
}

// Calls `use` with the typed table of `journal`'s file in the working context, as it stands.
template <typename Use>
auto withTable(OutOfVatJournal journal, Use&& use) {
  // Opens nothing itself: call useJournal for the same journal first, in a session that is still
  // alive.
  return withRecordType(journal, [&](const auto& record) {
    return use(workingContext().tableAsOpen<std::decay_t<decltype(record)>>());
  });
}

// `journal`'s file, opened for the session unless open; false when it did not open.
bool useJournal(WorkSession& session, OutOfVatJournal journal) {
  return withRecordType(journal, [&](const auto& record) {
    return session.useShared<std::decay_t<decltype(record)>>();
  });
}

// The entry as the window shows it; none when its account could not be read (reported). An
// account gone from the chart shows blank.
[[nodiscard]] std::optional<OutOfVatEntry> entryOf(OutOfVatJournal journal, const OutOfVatRecord& record) {
  OutOfVatEntry entry;
  entry.journal = journal;
  QString accountKey;
  double amount = 0;
  // The record held in the variant decides the branch, not `journal`, so the two have to agree;
  // loadOutOfVatAmount fills both from one journal.
  std::visit(
      [&](const auto& r) {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, ReceiptsJournalRecord>) {
          entry.registrationDate = DigitsToDate(KeyToDigits(r.RegistrationDateKey));
          entry.causale = r.Description;
        } else if constexpr (std::is_same_v<R, SalesJournalRecord>) {
          entry.registrationDate = r.RegistrationDate;
          entry.causale = r.Description;
        } else {
          entry.registrationDate = r.RegistrationDate;
          entry.causale = r.Causale;
        }
        accountKey = r.AccountKey;
        amount = r.OtherAmount;
      },
      record);
  entry.amount = Currency::fromDouble(amount);
  if (!accountKey.isEmpty()) {
    const Read<AccountRecord> account = readAccount(accountKey);
    switch (lookUp(account, AccountsArchive, OutOfVatReadPosition)) {
      case Lookup::Found: entry.account = account.record().AccountName; break;
      case Lookup::NotFound: break;
      case Lookup::Failed: return std::nullopt;
    }
  }
  return entry;
}

// Runs the checks in turn and gives the first refusal, or nothing when the entry may go on. The
// missing account comes first and is the one the operator can wave through; an answer other than 6
// stops here with the focus in text5.
std::optional<Outcome> refusal(const OutOfVatEntry& entry) {
  if (entry.account.isEmpty()) {
    beep();
    if (ShowMessage(NoAccountQuestion, 292, QStringLiteral("Attenzione")) != 6) {
      Outcome no = Outcome::refusal({}, {}, QStringLiteral("text5"));
      no.beep = false; // the question has beeped
      return no;
    }
  }
  if (entry.causale.isEmpty())
    return Outcome::refusal(QStringLiteral("NON E' STATA INSERITA LA CAUSALE"), ErrorTitle, QStringLiteral("text20"));
  if (entry.amount.isZero())
    return Outcome::refusal(QStringLiteral("NON E' STATO INSERITO L'IMPORTO"), ErrorTitle, QStringLiteral("text6"));
  // The date field has checked the date; a registration never stores one it would refuse.
  if (!isValidDateText(entry.registrationDate, DateYearRule::WorkYearOnly))
    return Outcome::refusal(QStringLiteral("La data inserita non è valida"), ErrorTitle, QStringLiteral("text1"));
  return std::nullopt;
}

Outcome reportedFailure(isam::Status status, int16_t operation, int16_t archive, int16_t position) {
  ReportArchiveError(status, operation, archive, position);
  return Outcome::failure();
}

// The loaded record as it still stands in `table`: else the refusal that closes the window.
template <typename R>
[[nodiscard]]
std::optional<Outcome> outOfVatChangedSinceLoaded(const LoadedOutOfVatAmount& loaded, const Table<R>& table) {
  const Read<R> now = table.find(loaded.key);
  // A record that could not be read again is not known to be as loaded: nothing is written.
  if (lookUp(now, table, OutOfVatReadPosition) == Lookup::Failed) return Outcome::failure();
  // A record deleted meanwhile leaves `now` false, so it is refused just like an altered one.
  // std::get relies on the loaded variant holding this table's record type.
  if (now && now.record() == std::get<R>(loaded.record)) return std::nullopt;
  return Outcome::refusal(ChangedElsewhereMessage, ErrorTitle).closing();
}

std::optional<Outcome> outOfVatChangedSinceLoaded(const LoadedOutOfVatAmount& loaded) {
  return withTable(loaded.journal, [&](const auto& table) { return outOfVatChangedSinceLoaded(loaded, table); });
}

// Deletes by key without comparing, so outOfVatChangedSinceLoaded has to run before it. On false
// the failure has been reported and the caller must not go on to commit.
bool removeLoadedOutOfVat(const LoadedOutOfVatAmount& loaded) {
  return withTable(loaded.journal, [&](const auto& table) {
    const isam::Status status = table.remove(loaded.key);
    ReportArchiveError(status, OpDelete, table.archive(), bookOf(loaded.journal).insert);
    return status == isam::Ok;
  });
}

} // namespace

OutOfVatJournal outOfVatJournalOfCode(const QString& code) {
  if (code == u"2") return OutOfVatJournal::Sales;
  if (code == u"3") return OutOfVatJournal::Receipts;
  return OutOfVatJournal::Purchases;
}

OutOfVatRecord outOfVatRecord(const OutOfVatEntry& entry, const QString& accountKey, int32_t number) {
  // Takes the month out of "dd/mm/yyyy": "15/03/2024" gives "03".
  const QString month = entry.registrationDate.mid(3, 2);
  const QString dateKey = DateToKey(entry.registrationDate);
  const QString registrationNumber = formatNumber(number, u"00000000");
  const double amount = entry.amount.toDouble();
  switch (entry.journal) {
    case OutOfVatJournal::Sales: {
      SalesJournalRecord r;
      r.Month = month;
      r.RegistrationDate = entry.registrationDate;
      r.OtherAmount = amount;
      r.AccountKey = accountKey;
      r.Description = entry.causale;
      r.DateNumberKey = dateKey;
      r.RegistrationNumber = registrationNumber;
      return r;
    }
    case OutOfVatJournal::Receipts: {
      ReceiptsJournalRecord r;
      r.Month = month;
      r.RegistrationDateKey = dateKey;
      r.Description = entry.causale;
      r.OtherAmount = amount;
      r.AccountKey = accountKey;
      r.RegistrationNumber = registrationNumber;
      return r;
    }
    case OutOfVatJournal::Purchases: break;
  }
  PurchaseJournalRecord r;
  r.Month = month;
  r.RegistrationDate = entry.registrationDate;
  r.OtherAmount = amount;
  r.AccountKey = accountKey;
  r.Causale = entry.causale;
  // After every protocol of the same date in the register's order.
  r.DateProtocolKey = dateKey + QStringLiteral("99999");
  r.RegistrationNumber = registrationNumber;
  return r;
}

LoadedOutOfVatAmount loadOutOfVatAmount(OutOfVatJournal journal, const QString& registrationNumber) {
  LoadedOutOfVatAmount loaded;
  loaded.registrationNumber = registrationNumber;
  loaded.journal = journal;
  loaded.entry.journal = journal;
  WorkSession session;
  if (!useJournal(session, journal)) {
    loaded.unread = true; // the open reported it
    return loaded;
  }
  if (!registrationNumber.isEmpty())
    withTable(journal, [&](const auto& table) {
      using R = RecordOf<decltype(table)>;
      const Read<R> first = table.template findBy<&R::RegistrationNumber>(registrationNumber);
      const Lookup found = lookUp(first, table, OutOfVatReadPosition);
      if (found == Lookup::Failed) loaded.unread = true;
      // The number is compared once more, so a record the index returns counts only when it
      // carries exactly the number asked for. Otherwise the key stays empty, which is what found()
      // goes by.
      if (found != Lookup::Found || first.record().RegistrationNumber != registrationNumber) return;
      loaded.key = first.key;
      loaded.record = first.record();
    });
  if (loaded.found()) {
    std::optional<OutOfVatEntry> entry = entryOf(journal, loaded.record);
    if (!entry) {
      // An entry without its account name must not pass for loaded: clearing the key makes found()
      // false, so a later registration or delete leaves the old record alone.
      loaded.key.clear();
      loaded.unread = true;
      return loaded;
    }
    loaded.entry = std::move(*entry);
  }
  return loaded;
}

Outcome RegisterOutOfVatAmount(const OutOfVatEntry& entry, const LoadedOutOfVatAmount* replaced) {
  if (std::optional<Outcome> refused = refusal(entry)) return *refused;
  QString accountKey;
  if (!entry.account.isEmpty()) {
    const Read<AccountRecord> account = findAccountByName(entry.account);
    if (lookUp(account, AccountsArchive, OutOfVatReadPosition) == Lookup::Failed) return Outcome::failure();
    if (!account || account.record().AccountType != ContoKind) return Outcome::beepOnly(QStringLiteral("text5"));
    accountKey = account.key;
  }
  // A load that found nothing is registered as a new amount, with no comparison and no delete.
  if (replaced && !replaced->found()) replaced = nullptr;

  WorkSession session;
  // All three journals number from "iv", so this one lock is taken whichever journal is written.
  // The comparison with the loaded record, the numbering and the writing all come after it.
  if (!session.lockCounter("iv")) return Outcome::failure();
  const JournalBook& book = bookOf(entry.journal);
  // The result is not tested here because session.opened() is asked below, once the old journal
  // has been opened too.
  useJournal(session, entry.journal);
  // The replaced record's journal, when it is another one.
  const bool old = replaced && replaced->journal != entry.journal;
  if (old) useJournal(session, replaced->journal);
  if (!session.opened() || !workingContext().isOpen<CounterRecord>()) return Outcome::failure();
  // Compared before a number is taken, so a refused replacement uses none up.
  if (replaced)
    if (std::optional<Outcome> changed = outOfVatChangedSinceLoaded(*replaced)) return *changed;

  return withTable(entry.journal, [&](const auto& journal) -> Outcome {
    using R = RecordOf<decltype(journal)>;
    // The number is taken for good before the unit: one whose insert then fails stays used. A
    // key already in the journal moves on to the next number.
    int32_t number = 0;
    // If the counter gives 120 and a record already has that key, the next pass takes 121, until a
    // key is free. Only NotFound settles on a number: a read that failed is also false, but proves
    // nothing about the key.
    for (;;) {
      const std::optional<int32_t> taken = takeCounterNumber("iv", book.counterRead, book.counterWrite);
      if (!taken) return Outcome::failure();
      const Read<R> holder = journal.find(counterKey("iv", *taken));
      if (holder.status() == isam::NotFound) {
        number = *taken;
        break;
      }
      if (!holder) return reportedFailure(holder.status(), OpRead, journal.archive(), book.insert);
    }
    // The unit is built on one table or two, chosen at run time, hence the optional. When the
    // record moves between journals both files belong to it, so the delete in one and the insert
    // in the other stand or fall together.
    std::optional<TableUnit> unit;
    if (old)
      withTable(replaced->journal, [&](const auto& oldJournal) { unit.emplace(journal, oldJournal); });
    else
      unit.emplace(journal);
    if (!unit->ok()) return reportedFailure(unit->status(), OpWrite, journal.archive(), book.insert);
    // The delete comes after the unit has begun and before the insert; a return ahead of the
    // commit leaves the old record in place.
    if (replaced && !removeLoadedOutOfVat(*replaced)) return Outcome::failure();
    const isam::Status status = journal.put(counterKey("iv", number), std::get<R>(outOfVatRecord(entry, accountKey, number)),
                                       isam::InsertOnly);
    if (status != isam::Ok) return reportedFailure(status, OpWrite, journal.archive(), book.insert);
    if (!commitMade(unit->commit(), OpWrite, journal.archive(), book.insert)) return Outcome::failure();
    return Outcome::success(formatNumber(number, u"00000000"));
  });
}

// With nothing loaded it succeeds before any lock or open. Otherwise it takes the same lock and
// makes the same comparison as a replacement; its single remove needs no unit.
Outcome deleteOutOfVatAmount(const LoadedOutOfVatAmount& loaded) {
  if (!loaded.found()) return Outcome::success();
  WorkSession session;
  if (!session.lockCounter("iv")) return Outcome::failure();
  if (!useJournal(session, loaded.journal)) return Outcome::failure();
  if (std::optional<Outcome> changed = outOfVatChangedSinceLoaded(loaded)) return *changed;
  if (!removeLoadedOutOfVat(loaded)) return Outcome::failure();
  return Outcome::success(loaded.registrationNumber);
}

} // namespace zenfo
