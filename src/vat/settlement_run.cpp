#include "vat/settlement_run.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/progress.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "masterdata/vat_code_table.h"

namespace zenfo {

namespace {

constexpr int16_t PeriodicBalancesReadPosition = 994;
constexpr int16_t AnnualBalancesReadPosition = 1027;
constexpr int16_t StorePosition = 1000;
constexpr int16_t AnnualVentilationCodePosition = 1026;
// Where a journal the settlement or the position could not read whole is reported.
constexpr int16_t SettlementJournalReadPosition = 1028;

// "0" at 971, "01" to "06" at 972 to 977, "07" and "08" both at 978, "09" and "10" both at 979,
// then "11" to "24" at 980 to 993.
VatCodeSnapshot::ReadPositions periodicCodePositions() {
  VatCodeSnapshot::ReadPositions positions{};
  for (int row = 0; row < VatCodeRowCount; ++row) {
    if (row <= 7) positions[size_t(row)] = int16_t(971 + row);
    else if (row <= 10) positions[size_t(row)] = int16_t(row <= 8 ? 978 : 979);
    else positions[size_t(row)] = int16_t(980 + row - 11);
  }
  return positions;
}

[[nodiscard]] int16_t ventilationCodePosition(const VatPeriod& period) {
  switch (period.kind) {
    case VatPeriodKind::Monthly:
      return 995;
    case VatPeriodKind::Quarterly:
      return int16_t(995 + period.quarter);
    case VatPeriodKind::Annual:
      break;
  }
  return AnnualVentilationCodePosition;
}

VatJournalLine lineOf(const PurchaseJournalRecord& r) {
  return {journalMonth(r.Month), r.VatCode, Currency::fromDouble(r.TaxableAmount), Currency::fromDouble(r.VatAmount), {}};
}
VatJournalLine lineOf(const SalesJournalRecord& r) {
  return {journalMonth(r.Month), r.VatCode, Currency::fromDouble(r.TaxableAmount), Currency::fromDouble(r.VatAmount),
          r.SplitPaymentFlag};
}
VatJournalLine lineOf(const ReceiptsJournalRecord& r) {
  return {journalMonth(r.Month), r.VatCode, Currency::fromDouble(r.TaxableAmount), Currency::fromDouble(r.VatAmount), {}};
}

// One journal, whole. The sums do not depend on the order, so the file's own order serves.
template <typename R>
void readJournal(Progress& progress, std::vector<VatJournalLine>& lines, VatBooksRead& read) {
  if (read.cancelled || read.readFailed) return;
  WorkSession session;
  // A journal that did not open (reported by its open) is a journal not read.
  if (!session.useShared<R>()) {
    read.readFailed = true;
    return;
  }
  const Table<R> journal = workingContext().tableAsOpen<R>();
  const isam::Status status = journal.scan(Table<R>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                      [&](const Read<R>& line) {
                                        if (!progress.step()) return false;
                                        lines.push_back(lineOf(line.record()));
                                        return true;
                                      });
  if (progress.cancelled()) read.cancelled = true;
  else if (!readFinished(status, journal.archive(), SettlementJournalReadPosition))
    read.readFailed = true;
}

} // namespace

VatBooksRead readVatBooks(VatJournalChoice journals, const QString& progressTitle) {
  VatBooksRead read;
  Progress progress(progressTitle);
  if (journals.purchases)
    readJournal<PurchaseJournalRecord>(progress, read.books.purchases, read);
  if (journals.sales)
    readJournal<SalesJournalRecord>(progress, read.books.sales, read);
  if (journals.receipts)
    readJournal<ReceiptsJournalRecord>(progress, read.books.receipts, read);
  if (read.cancelled || read.readFailed) read.books = {};
  return read;
}

void fillProgramSettings(SettlementSettings& settings) {
  settings.workYear = WorkYear;
  settings.company = {CompanyReadRecord.CompanyName, CompanyReadRecord.CompanyAddress, CompanyReadRecord.CompanyCity,
                      CompanyReadRecord.CompanyVatNumber};
  settings.minimumVatDebit = Currency::fromDouble(ParamReadRecord.MinimumVatDebit);
}

PreparedSettlement prepareSettlement(const SettlementRequest& request) {
  PreparedSettlement run;
  const SettlementSettings& settings = request.settings;
  if (lacksVentilationAmount(settings)) {
    run.outcome = Outcome::refusal(QStringLiteral("Non è stato inserito l'importo"), QStringLiteral("Errore")).withoutBeep();
    return run;
  }
  Hourglass hourglass;
  const bool annual = settings.period.kind == VatPeriodKind::Annual;
  // A code table, balances or journal that could not be opened or read (reported) settles
  // nothing: no page carries codes taken for unknown, a previous balance of 0 or a total of part
  // of a journal.
  const std::optional<VatCodeSnapshot> codes =
      VatCodeSnapshot::read(annual ? VatCodeSnapshot::consecutivePositions(1001) : periodicCodePositions());
  if (!codes) {
    run.outcome = Outcome::failure();
    return run;
  }
  VatBalancesRead balances;
  if (!annual) balances = readVatBalances(PeriodicBalancesReadPosition);
  if (balances.failed) {
    run.outcome = Outcome::failure();
    return run;
  }

  const VatBooksRead read = readVatBooks({true, true, !settings.ventilation}, QStringLiteral("Liquidazione Iva"));
  if (read.cancelled) {
    run.cancelled = true;
    return run;
  }
  if (read.readFailed) {
    run.outcome = Outcome::failure();
    return run;
  }
  // The year's opening balance is read once its journals are summed, as its window always did.
  if (annual) balances = readVatBalances(AnnualBalancesReadPosition);
  if (balances.failed) {
    run.outcome = Outcome::failure();
    return run;
  }

  run.settlement = composeSettlement(settings, *codes, balances.stored, read.books);
  for (qsizetype i = 0; i < run.settlement->unknownVentilationCodes.size(); ++i)
    ReportArchiveError(isam::NotFound, OpRead, VatCodesArchive, ventilationCodePosition(settings.period));
  // Only a balance worked out from every line and from the balances as stored is carried.
  run.storable = request.definitive && !annual && run.settlement->store && balances.stored;
  return run;
}

bool storeSettledBalance(const PreparedSettlement& prepared, PrintOutcome printed) {
  if (!prepared.storable || !reachedPrinterOrFile(printed)) return false;
  const StoredBalance& store = *prepared.settlement->store;
  return changeVatBalanceSlot(store.slot, store.value, PeriodicBalancesReadPosition, StorePosition).done();
}

} // namespace zenfo
