#include "spesometro/journal_gathering.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/lookups/name_index.h"
#include "common/progress.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "journals/journal_books.h"

#include <QHash>

namespace zenfo {

namespace {

template <typename Book>
constexpr int16_t openPosition() {
  return std::is_same_v<Book, SalesBook> ? 25 : 23;
}

GatheringLine lineOf(const SalesJournalRecord& r) {
  return {r.DocumentNumber, QString(), r.PartyKey, Currency::fromDouble(r.TaxableAmount),
          Currency::fromDouble(r.VatAmount), r.VatCode, r.RegistrationDate};
}

GatheringLine lineOf(const PurchaseJournalRecord& r) {
  return {r.ProtocolNumber, r.DocumentNumber, r.PartyKey, Currency::fromDouble(r.TaxableAmount),
          Currency::fromDouble(r.VatAmount), r.VatCode, r.RegistrationDate};
}

template <typename Book>
constexpr auto numberIndex() {
  using R = typename Book::Record;
  if constexpr (std::is_same_v<Book, SalesBook>)
    return Table<R>::template on<&R::DocumentNumber>;
  else
    return Table<R>::template on<&R::ProtocolNumber>;
}

// A party has many documents: each account is read once a gathering.
PartyLookup chartLookup() {
  auto cache = std::make_shared<QHash<QString, std::optional<GatheringParty>>>();
  return [cache, chart = chartNames()](const QString& key) {
    auto found = cache->find(key);
    if (found == cache->end()) {
      const Read<AccountRecord> read = chart.find(key);
      found = cache->insert(key, read ? std::optional<GatheringParty>(GatheringParty{read.record().AccountName,
                                                                                     read.record().VatNumber,
                                                                                     read.record().FiscalCode})
                                      : std::nullopt);
    }
    return *found;
  };
}

template <typename Book>
JournalGathering gatherFrom(GatheringProfile profile, const VatCodeChoices& codes) {
  using R = typename Book::Record;
  JournalGathering result;
  WorkSession session;
  if (!session.useShared<R>()) {
    result.status = JournalGathering::Failed;
    return result;
  }
  DocumentGathering gathering(profile, chartLookup(), codes, CompanyReadRecord.CompanyVatNumber, WorkYear);
  Progress progress(QStringLiteral("Caricamento dati"));
  bool cancelled = false;
  const int16_t status = workingContext().tableAsOpen<R>()
                             .scan(numberIndex<Book>(), std::nullopt, std::nullopt, Direction::Forward,
                                   [&](const Read<R>& read) {
                                     if (!progress.step()) return !(cancelled = true);
                                     gathering.add(lineOf(read.record()));
                                     return true;
                                   });
  if (cancelled) {
    result.status = JournalGathering::Cancelled;
  } else if (status != isam::Ok) {
    ReportArchiveError(status, OpRead, Book::archive, openPosition<Book>());
    result.status = JournalGathering::Failed;
  } else {
    result.gathered = gathering.finish();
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
