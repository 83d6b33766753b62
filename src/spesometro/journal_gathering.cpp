/*
 * Reads a whole journal in one scan and feeds its lines to a DocumentGathering, with parties taken
 * from a cache over the chart. One template serves both books: the overloads of lineOf() and
 * numberIndex() hold what differs between them. The engine knows nothing of read errors or of the
 * user's cancelling, so gatherFrom() keeps track of both and turns them into the status.
 */
#include "spesometro/journal_gathering.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/lookups/name_cache.h"
#include "common/lookups/name_index.h"
#include "common/progress.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "journals/journal_books.h"

#include <memory>

namespace zenfo {

namespace {

template <typename Book>
[[nodiscard]] constexpr int16_t openPosition() {
  return std::is_same_v<Book, SalesBook> ? 25 : 23;
}

GatheringLine lineOf(const SalesJournalRecord& r) {
  return {r.DocumentNumber, QString(), r.PartyKey, Currency::fromDouble(r.TaxableAmount),
          Currency::fromDouble(r.VatAmount), r.VatCode, r.RegistrationDate};
}

GatheringLine lineOf(const PurchaseJournalRecord& r) {
  // Purchases are grouped by protocol, and the document number is the supplier's own.
  return {r.ProtocolNumber, r.DocumentNumber, r.PartyKey, Currency::fromDouble(r.TaxableAmount),
          Currency::fromDouble(r.VatAmount), r.VatCode, r.RegistrationDate};
}

template <typename Book>
constexpr auto numberIndex() {
  using R = typename Book::Record;
  // The scan must follow the same field that lineOf() puts in `number`, or the lines of one
  // document would not come together.
  if constexpr (std::is_same_v<Book, SalesBook>)
    return Table<R>::template on<&R::DocumentNumber>;
  else
    return Table<R>::template on<&R::ProtocolNumber>;
}

// The party of a chart entry; a key the chart lacks gives none.
[[nodiscard]] std::optional<GatheringParty> gatheringPartyOf(const AccountRecord& account) {
  return GatheringParty{account.AccountName, account.VatNumber, account.FiscalCode};
}

// A party has many documents: each account is read once a gathering.
using GatheringParties = NameCache<AccountRecord, &gatheringPartyOf>;

template <typename Book>
JournalGathering gatherFrom(GatheringProfile profile, const VatCodeChoices& codes) {
  using R = typename Book::Record;
  JournalGathering result;
  WorkSession session;
  if (!session.useShared<R>()) {
    result.status = JournalGathering::Failed;
    return result;
  }
  // A chart entry that cannot be read stops the gathering: its documents are not "missing
  // parties", and rows gathered without them would be taken for the whole journal.
  auto parties = std::make_shared<GatheringParties>(chartNames(), openPosition<Book>());
  // The cache answers on two levels: no outer value when the read failed, no inner value when the
  // chart lacks the key. Both reach the engine as "no party", and failed() tells them apart
  // afterwards. The cache is shared because the engine keeps its own copy of this function.
  auto partyOf = [parties](const QString& key) { return (*parties)(key).value_or(std::nullopt); };
  DocumentGathering gathering(profile, partyOf, codes, CompanyReadRecord.CompanyVatNumber, WorkYear);
  Progress progress(QStringLiteral("Caricamento dati"));
  bool cancelled = false;
  const isam::Status status = workingContext().tableAsOpen<R>()
                             .scan(numberIndex<Book>(), std::nullopt, std::nullopt, Direction::Forward,
                                   [&](const Read<R>& read) {
                                     // Sets the flag and, being negated, returns false to stop the
                                     // scan.
                                     if (!progress.step()) return !(cancelled = true);
                                     gathering.add(lineOf(read.record()));
                                     // add() looks up the party of the document it closes, so a
                                     // failed read shows up here and ends the scan at that line.
                                     return !parties->failed();
                                   });
  // The scan's own status counts last: a stop asked for by the callback is explained by the first
  // two tests, and the cache's error has already been reported.
  if (cancelled) {
    result.status = JournalGathering::Cancelled;
  } else if (parties->failed()) {
    result.status = JournalGathering::Failed; // the cache reported the read
  } else if (status != isam::Ok) {
    ReportArchiveError(status, OpRead, Book::archive, openPosition<Book>());
    result.status = JournalGathering::Failed;
  } else {
    result.gathered = gathering.finish();
    // The last document's party is read at the finish.
    if (parties->failed()) {
      // The rows are dropped so that a failed gathering cannot pass for a short journal.
      result.gathered = {};
      result.status = JournalGathering::Failed;
    }
  }
  return result;
}

} // namespace

JournalGathering gatherFromJournal(GatheringProfile profile, const VatCodeChoices& codes) {
  switch (profile) {
    case GatheringProfile::IssuedInvoices:
    case GatheringProfile::IssuedCreditNotes:
      return gatherFrom<SalesBook>(profile, codes);
    case GatheringProfile::ReceivedInvoices:
    case GatheringProfile::ReceivedCreditNotes:
      return gatherFrom<PurchaseBook>(profile, codes);
  }
  return {};
}

} // namespace zenfo
