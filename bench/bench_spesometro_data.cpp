// The Spesometro's readings of the journals, each beside the engine's bare scan of the same
// journal: the export of sales to private customers in its three outputs (for the print, its
// composition) over 100,000 sales lines and 10,000 customers, half of them private; and
// "Carica dati" of the received invoices over 100,000 purchase lines (20,000 registrations,
// 5,000 suppliers). Run through scripts/bench (target: each under 0.5 s).
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "spesometro/journal_gathering.h"
#include "spesometro/sales_export.h"

#include "bench_support.h"
#include "bench_year.h"

#include <benchmark/benchmark.h>


namespace {

using namespace zenfo;

// The counts are tied together. Two lines to an invoice make 50000 invoices, five for each of
// 10000 customers; five lines to a registration make 20000, four for each of 5000 suppliers. The
// small sizes keep both ratios.
int lineCount() { return bench::sized(100000, 2000); }
int customerCount() { return bench::sized(10000, 200); }
int supplierCount() { return bench::sized(5000, 100); }
constexpr int kLinesPerRegistration = 5;
// Customers take account keys from 100 up to 10099, so suppliers start well above them. An overlap
// would make the InsertOnly writes in purchaseYear() collide with existing accounts.
constexpr int kFirstSupplier = 30000;

// Prepares the chart of accounts and the sales journal. The work sits in the initializer of a
// static, so it runs on the first call only, however often the library enters the benchmark
// functions.
void salesYear() {
  static const bool done = [] {
    bench::layOutYear(QStringLiteral("2016"));
    bench::putParties(customerCount(), QStringLiteral("Cliente & C. "), QStringLiteral("c"), bench::key5(1));
    // Every other customer is private: a fiscal code and no VAT number.
    const Table<AccountRecord> chart = workingContext().table<AccountRecord>();
    zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<AccountRecord>()).code(), "a transaction's begin");
    for (int i = 0; i < customerCount(); ++i) {
      // Each party is read back, altered and written whole, which keeps the name and type that
      // putParties() gave it. Its keys start at 100, as this loop expects.
      AccountRecord party = zenfo::bench::mustRead(chart.find(bench::key5(100 + i)));
      // Even customers get the fiscal code, odd ones the VAT number. The three digits repeat after
      // 1000 customers, so customers 0 and 1000 share a fiscal code while keeping separate
      // accounts.
      if (i % 2 == 0) party.FiscalCode = QStringLiteral("RSSMRA70A01H%1U").arg(i % 1000, 3, 10, QLatin1Char('0'));
      else party.VatNumber = QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'));
      zenfo::bench::mustWrite(chart.put(bench::key5(100 + i), party, isam::InsertOrReplace));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<AccountRecord>()).code(), "a commit");

    // Invoices of two VAT lines each, numbers in date order.
    OpenSalesJournalFile();
    bench::fillRecords<SalesJournalRecord>(1, lineCount(), [](int i, SalesJournalRecord& r) {
      const int number = (i + 1) / 2;
      // Spreads the invoices over days 0 to 335 without going backwards. The + 1 in the divisor
      // keeps the last one in range: 50000 * 336 / 50001 is 335.
      r.RegistrationDate = bench::dayDate(number * 336 / (lineCount() / 2 + 1), QStringLiteral("2016"));
      r.Month = r.RegistrationDate.mid(3, 2);
      r.DocumentNumber = bench::key5(number % 99999);
      r.DocumentDate = r.RegistrationDate;
      // The remainder keeps the parity of the invoice number because the customer count is even,
      // so even invoices go to private customers and odd ones to customers with a VAT number.
      r.PartyKey = bench::key5(100 + number % customerCount());
      // The two lines of an invoice are an odd and an even one, so each invoice has one line at 22
      // and one at 10.
      r.VatCode = i % 2 ? QStringLiteral("22") : QStringLiteral("10");
      r.TaxableAmount = i % 1000 + 0.55;
      r.VatAmount = r.TaxableAmount * (i % 2 ? 22 : 10) / 100;
      // Year, month and day put in front of the number make text order equal date order:
      // 15/03/2016 with document 00042 gives 2016031500042.
      r.DateNumberKey = r.RegistrationDate.right(4) + r.RegistrationDate.mid(3, 2) + r.RegistrationDate.left(2) +
                        r.DocumentNumber;
    });
    CloseSalesJournalFile();
    return true;
  }();
  (void)done;
}

// Reading the rows is inside the loop, so the figure covers the journal pass as well as the
// composition and can be set against SalesExport_BareScan.
void SalesExport_Print(benchmark::State& state) {
  salesYear();
  for (auto _ : state) {
    const ReportLines lines = composeSalesExportPrint(QStringLiteral("ROSSI SRL"), *readSalesExportRows());
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(SalesExport_Print)->Unit(benchmark::kMillisecond);

// Common body of the text and CSV cases. The rows are read again on each pass, so both figures
// include the reading.
void writeExportFile(benchmark::State& state, SalesExportFile kind) {
  salesYear();
  for (auto _ : state) {
    const Outcome outcome = writeSalesExportFile(kind, *readSalesExportRows());
    if (outcome.style != 64) state.SkipWithError("the file was not written");
  }
}

void SalesExport_TextFile(benchmark::State& state) { writeExportFile(state, SalesExportFile::Text); }
BENCHMARK(SalesExport_TextFile)->Unit(benchmark::kMillisecond);

void SalesExport_CsvFile(benchmark::State& state) { writeExportFile(state, SalesExportFile::Csv); }
BENCHMARK(SalesExport_CsvFile)->Unit(benchmark::kMillisecond);

// The floor every case stands beside: a journal scanned on one index and decoded, nothing else.
template <typename R>
void bareScan(benchmark::State& state, void (*open)(), void (*close)(), typename Table<R>::Index index) {
  for (auto _ : state) {
    open();
    int read = 0;
    if (workingContext().table<R>().scan(index, std::nullopt, std::nullopt, Direction::Forward, [&](const Read<R>& r) {
      benchmark::DoNotOptimize(r);
      ++read;
      return true;
    }) != 0)
      state.SkipWithError("read failed");
    close();
    if (read != lineCount()) state.SkipWithError("scan incomplete");
  }
}

void SalesExport_BareScan(benchmark::State& state) {
  salesYear();
  bareScan<SalesJournalRecord>(state, OpenSalesJournalFile, CloseSalesJournalFile,
                               Table<SalesJournalRecord>::on<&SalesJournalRecord::DocumentNumber>);
}
BENCHMARK(SalesExport_BareScan)->Unit(benchmark::kMillisecond);

// Adds the suppliers and the purchase journal to the year that salesYear() lays out. Calling it
// first lets the purchase benchmarks run alone, and its own guard keeps the year from being laid
// out a second time over these records.
void purchaseYear() {
  static const bool done = [] {
    salesYear();
    const Table<AccountRecord> chart = workingContext().table<AccountRecord>();
    zenfo::bench::mustDo(isam::beginTransaction(workingContext().handleOf<AccountRecord>()).code(), "a transaction's begin");
    for (int i = 0; i < supplierCount(); ++i) {
      AccountRecord party;
      party.AccountName = QStringLiteral("Fornitore & C. %1").arg(i);
      party.AccountType = QStringLiteral("f");
      party.MastroNumber = bench::key5(2);
      // Numbered from 1, so each supplier has its own VAT number and none is all zeros.
      party.VatNumber = QStringLiteral("%1").arg(i + 1, 11, 10, QLatin1Char('0'));
      zenfo::bench::mustWrite(chart.put(bench::key5(kFirstSupplier + i), party, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(workingContext().handleOf<AccountRecord>()).code(), "a commit");

    OpenPurchaseJournalFile();
    bench::fillRecords<PurchaseJournalRecord>(1, lineCount(), [](int i, PurchaseJournalRecord& r) {
      const int protocol = (i - 1) / kLinesPerRegistration + 1;
      r.RegistrationDate = bench::dayDate(protocol * 336 / (lineCount() / kLinesPerRegistration + 1), QStringLiteral("2016"));
      r.Month = r.RegistrationDate.mid(3, 2);
      r.ProtocolNumber = bench::key5(protocol % 99999);
      r.DocumentNumber = QStringLiteral("F/%1").arg(protocol);
      r.DocumentDate = r.RegistrationDate;
      r.PartyKey = bench::key5(kFirstSupplier + protocol % supplierCount());
      // Each third line is at 10 and the others at 22, so any five consecutive lines, and thus
      // each registration, hold both rates.
      r.VatCode = i % 3 ? QStringLiteral("22") : QStringLiteral("10");
      r.TaxableAmount = i % 1000 + 0.25;
      r.VatAmount = r.TaxableAmount * (i % 3 ? 22 : 10) / 100;
      r.DateProtocolKey = r.RegistrationDate.right(4) + r.RegistrationDate.mid(3, 2) + r.RegistrationDate.left(2) +
                          r.ProtocolNumber;
    });
    ClosePurchaseJournalFile();
    return true;
  }();
  (void)done;
}

void Gathering_ReceivedInvoices(benchmark::State& state) {
  purchaseYear();
  zenfo::bench::mustSwitch(workingContext().switchTo(CompanyCode, QStringLiteral("2016"), CompanyReadRecord));
  // The journal lines carry only codes 22 and 10, so neither of the codes chosen here matches a
  // line and no registration should drop out on their account.
  VatCodeChoices codes;
  codes.codes[VatCodeChoices::NotShownFirst] = QStringLiteral("E15");
  codes.codes[VatCodeChoices::ReverseChargeFirst] = QStringLiteral("RC");
  for (auto _ : state) {
    const JournalGathering run = gatherFromJournal(GatheringProfile::ReceivedInvoices, codes);
    // The five lines of a registration are expected to come back as one row, so 100000 lines must
    // give 20000 rows.
    if (run.gathered.rows.size() != size_t(lineCount() / kLinesPerRegistration)) state.SkipWithError("rows missing");
    benchmark::DoNotOptimize(run);
  }
}
BENCHMARK(Gathering_ReceivedInvoices)->Unit(benchmark::kMillisecond);

// Uses the same purchase journal as Gathering_ReceivedInvoices, here in protocol order, so the gap
// between the two figures is the cost of gathering.
void Gathering_BareScan(benchmark::State& state) {
  purchaseYear();
  bareScan<PurchaseJournalRecord>(state, OpenPurchaseJournalFile, ClosePurchaseJournalFile,
                                  Table<PurchaseJournalRecord>::on<&PurchaseJournalRecord::ProtocolNumber>);
}
BENCHMARK(Gathering_BareScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
