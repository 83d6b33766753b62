// The VAT settlement over a year of 100,000 journal lines (40,000 purchases, 40,000 sales,
// 20,000 receipts): a quarter, a ventilated December and the whole year, each with its code
// table, balances and journals read and its lines composed; the VAT position of a month; and
// beside them a bare engine scan of the same three journals. The same year is also written as a
// plain-text journal for the `ledger` tool (ZENFO_LEDGER_FILE), which scripts/bench times beside
// these. Target: each settlement under 0.5 s, and at least ten times ledger's balance.
#include "bench_support.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/coding_records.h"
#include "common/records/file_table.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "common/records/vat_balance_record.h"
#include "vat/settlement_run.h"
#include "vat/vat_position.h"

#include "bench_year.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTextStream>

namespace {

using namespace zenfo;

const int kPurchases = zenfo::bench::sized<int>(40000, 200);
const int kSales = zenfo::bench::sized<int>(40000, 200);
const int kReceipts = zenfo::bench::sized<int>(20000, 100);

struct Code {
  const char* code;
  double rate;
  int16_t percent;
};
constexpr Code kCodes[] = {{"22", 22, 0}, {"10", 10, 0}, {"4", 4, 0}, {"22I", 22, 100}, {"E10", 0, 0}, {"5", 5, 0}};

const Code& codeOf(int line) { return kCodes[(line * 7) % std::size(kCodes)]; }
int monthOf(int line) { return line % 12 + 1; }
QString monthText(int line) { return QStringLiteral("%1").arg(monthOf(line), 2, 10, QLatin1Char('0')); }
double taxableOf(int line) { return (line % 997) + 0.25 - (line % 50 == 0 ? 2000 : 0); }  // a credit note now and then
double vatOf(int line) { return double(qRound64(taxableOf(line) * codeOf(line).rate)) / 100; }

// The same year for ledger: one transaction per registration, its VAT on a posting of its own.
void writeLedgerJournal(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream out(&file);
  auto transaction = [&](int i, const char* side, const char* party) {
    out << "2016/" << monthText(i) << '/' << QStringLiteral("%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')) << " Registrazione "
        << i << '\n'
        << "    " << side << ":Imponibile:" << codeOf(i).code << "    " << QString::number(taxableOf(i), 'f', 2) << " EUR\n"
        << "    Iva:" << side << ':' << codeOf(i).code << "    " << QString::number(vatOf(i), 'f', 2) << " EUR\n"
        << "    " << party << "\n\n";
  };
  for (int i = 1; i <= kPurchases; ++i) transaction(i, "Acquisti", "Fornitori");
  for (int i = kPurchases + 1; i <= kPurchases + kSales; ++i) transaction(i, "Vendite", "Clienti");
  for (int i = kPurchases + kSales + 1; i <= kPurchases + kSales + kReceipts; ++i) transaction(i, "Corrispettivi", "Cassa");
}

// The year's files and the VAT code table, laid out once for the whole run.
void book() {
  static const bool done = [] {
    bench::layOutYear(QStringLiteral("2016"));
    const std::string codesFile = dataFileName("civa").toStdString();
    zenfo::bench::mustDo(VmxCreate(codesFile, findDataFile("civa")->keyLength, 0, 0, 0, std::string(findDataFile("civa")->templateText)).code(), "a create");
    zenfo::bench::mustDo(workingContext().openQuietly<VatCodeRecord>(), "an open");
    for (int row = 0; row < VatCodeRowCount; ++row) {
      VatCodeRecord r;
      if (row < int(std::size(kCodes))) {
        r.VatCode = kCodes[row].code;
        r.VatRate = kCodes[row].rate;
        r.NonDeductiblePercent = kCodes[row].percent;
        r.VatDescription = QStringLiteral("Codice %1").arg(row);
      }
      zenfo::bench::mustWrite(workingContext().table<VatCodeRecord>().put(vatCodeRowKey(row), r, isam::InsertOrReplace));
    }

    OpenPurchaseJournalFile();
    bench::fillRecords<PurchaseJournalRecord>(1, kPurchases, [](int i, PurchaseJournalRecord& r) {
      r.Month = monthText(i);
      r.VatCode = codeOf(i).code;
      r.TaxableAmount = taxableOf(i);
      r.VatAmount = vatOf(i);
    });
    ClosePurchaseJournalFile();
    OpenSalesJournalFile();
    bench::fillRecords<SalesJournalRecord>(kPurchases + 1, kSales, [](int i, SalesJournalRecord& r) {
      r.Month = monthText(i);
      r.VatCode = codeOf(i).code;
      r.TaxableAmount = taxableOf(i);
      r.VatAmount = vatOf(i);
      if (i % 9 == 0) r.SplitPaymentFlag = QStringLiteral("1");
    });
    CloseSalesJournalFile();
    OpenReceiptsJournalFile();
    bench::fillRecords<ReceiptsJournalRecord>(kPurchases + kSales + 1, kReceipts, [](int i, ReceiptsJournalRecord& r) {
      r.Month = monthText(i);
      r.VatCode = codeOf(i).code;
      r.TaxableAmount = taxableOf(i);
      r.VatAmount = vatOf(i);
    });
    CloseReceiptsJournalFile();
    if (const QByteArray ledger = qgetenv("ZENFO_LEDGER_FILE"); !ledger.isEmpty()) writeLedgerJournal(QString::fromLocal8Bit(ledger));
    return true;
  }();
  (void)done;
}

// What "OK" does before the pages go to the printer: the code table, the balances and the
// journals read, the settlement composed.
void settle(benchmark::State& state, const SettlementSettings& settings) {
  book();
  for (auto _ : state) {
    const std::optional<VatCodeSnapshot> codes = VatCodeSnapshot::read(VatCodeSnapshot::consecutivePositions(971));
    const VatBalancesRead balances = readVatBalances(994);
    const VatBooksRead read = readVatBooks({true, true, !settings.ventilation}, QStringLiteral("Liquidazione Iva"));
    if (!codes || balances.failed || read.readFailed) {
      state.SkipWithError("the books could not be read");
      break;
    }
    SettlementResult result = composeSettlement(settings, *codes, balances.stored, read.books);
    benchmark::DoNotOptimize(result);
  }
}

void Settlement_Quarter(benchmark::State& state) {
  SettlementSettings s;
  s.period = VatPeriod::quarterly(2);
  s.codeDescriptions = true;
  s.interest = true;
  s.interestRate = Currency::fromWhole(1);
  settle(state, s);
}
BENCHMARK(Settlement_Quarter)->Unit(benchmark::kMillisecond);

void Settlement_VentilatedDecember(benchmark::State& state) {
  SettlementSettings s;
  s.period = VatPeriod::monthly(12);
  s.ventilation = true;
  s.receiptsAmount = Currency::fromWhole(250000);
  s.excludedCodes = {"5", "", "", "", ""};
  settle(state, s);
}
BENCHMARK(Settlement_VentilatedDecember)->Unit(benchmark::kMillisecond);

void Settlement_Year(benchmark::State& state) {
  SettlementSettings s;
  s.period = VatPeriod::annual();
  s.proRata = true;
  s.proRataPercent = 80;
  settle(state, s);
}
BENCHMARK(Settlement_Year)->Unit(benchmark::kMillisecond);

void Settlement_Position(benchmark::State& state) {
  book();
  for (auto _ : state) benchmark::DoNotOptimize(readVatPosition(VatPeriod::monthly(6)));
}
BENCHMARK(Settlement_Position)->Unit(benchmark::kMillisecond);

// The floor: the three journals scanned and decoded, nothing else.
void Settlement_BareScan(benchmark::State& state) {
  book();
  for (auto _ : state) benchmark::DoNotOptimize(bench::scanVatJournals());
}
BENCHMARK(Settlement_BareScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
