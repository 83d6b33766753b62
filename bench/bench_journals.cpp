// The sales and purchase invoice registrations over books of 100,000 journal lines, typed lines
// and due dates: the duplicate-number and protocol look-ups as their fields run them (open,
// find, close), a whole nine-line sales invoice and a fourteen-line purchase invoice with due
// dates, durable writes included, the loading of a nine-line registration by its revision
// window, and two workstations registering at once. Run through scripts/bench.
#include "bench_support.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/new_company_files.h"
#include "common/records/table.h"
#include "journals/journal_registration.h"
#include "journals/journal_revision.h"
#include "journals/purchase_protocol.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zenfo;

// The first figure is the full book. Line keys, counters and the look-ups' expected range below
// all lean on this count, so a change here moves them together.
const int kBookLines = bench::sized(100000, 200);

// The handle comes back through the engine's out parameter and belongs to the caller, who closes
// it with VmxClose.
int32_t openFile(const char* prefix) {
  int32_t handle = 0;
  zenfo::bench::mustDo(VmxOpen(dataFileName(prefix).toStdString(), 0, 3, handle, dataFilePassword()).code(), "an open");
  return handle;
}

// Writes through the working context, so the account file must already be open there, and
// InsertOnly means each key may be put once.
void putAccount(const QString& key, const QString& name, const QString& kind, const QString& terms = {}) {
  AccountRecord r;
  r.AccountName = name;
  r.AccountType = kind;
  r.PaymentTerms = terms;
  zenfo::bench::mustWrite(workingContext().table<AccountRecord>().put(key, r, isam::InsertOnly));
}

// A company-year whose journal and typed lines hold kBookLines records each, with a customer on
// two-instalment terms and nine revenue accounts; "pr", "pc" and "civa" open as the program
// keeps them.
void prepareBooks() {
  // The library may call a benchmark function several times while it settles the iteration count.
  // This flag keeps one book for the whole process, shared by every benchmark here.
  static bool ready = false;
  if (ready) return;
  ready = true;
  workingContext().setDataPath(QString::fromStdString(bench::scratchFolder("journals")) + u'/');
  zenfo::bench::mustSwitch(workingContext().switchTo(QStringLiteral("AB"), QStringLiteral("2016"), CompanyReadRecord));
  zenfo::bench::mustMake(createFileSet(DataPath, WorkYear, CompanyCode, newCompanyFileSet()), "the year's files");
  for (const char* global : {"civa", "cpag"}) {
    const DataFileInfo& info = *findDataFile(global);
    zenfo::bench::mustDo(VmxCreate(dataFileName(global).toStdString(), info.keyLength, 0, 0, 0, std::string(info.templateText)).code(), "a create");
  }
  // These three stay open after the function returns, because the registrations work through the
  // context; the journals, lines and due dates are opened by hand below and closed again.
  zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
  zenfo::bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
  zenfo::bench::mustDo(workingContext().openQuietly<VatCodeRecord>(), "an open");
  VatCodeRecord vat;
  vat.VatCode = "22";
  vat.VatRate = 22;
  zenfo::bench::mustWrite(workingContext().table<VatCodeRecord>().put("01", vat, isam::InsertOnly));
  const int32_t terms = openFile("cpag");
  PaymentTermsRecord riba;
  // The accounts below name their terms by this text, not by the key "0001", so the two spellings
  // must agree. Two instalments are what the loading benchmark counts as two due dates.
  riba.TermsDescription = "Ri.Ba. 30/60";
  riba.PaymentKind = "rb";
  riba.InstalmentCount = 2;
  riba.MonthsToFirstDue = 1;
  riba.DueDay = 30;
  zenfo::bench::mustWrite(Table<PaymentTermsRecord>("cpag", terms).put("0001", riba, isam::InsertOnly));
  zenfo::bench::mustDo(VmxClose(terms).code(), "a close");
  putAccount("00060", "Rossi Spa", "c", "Ri.Ba. 30/60");
  // Keys run from 00070 to 00078, clear of the supplier at 00062 and of the cost accounts, which
  // take 00080 to 00093. The names are the ones the invoices type on their lines.
  for (int i = 0; i < 9; ++i) putAccount(QStringLiteral("%1").arg(70 + i, 5, 10, QChar(u'0')), QStringLiteral("Ricavi %1").arg(i), "cc");
  putAccount("00062", "Gialli Srl", "f", "Ri.Ba. 30/60");
  for (int i = 0; i < 14; ++i) putAccount(QStringLiteral("%1").arg(80 + i, 5, 10, QChar(u'0')), QStringLiteral("Costi %1").arg(i), "cc");

  const int32_t journal = openFile("iv");
  const int32_t purchases = openFile("ia");
  const int32_t typed = openFile("tt");
  const int32_t dues = openFile("sd");
  // One unit spans the four files, so the 400,000 puts of a full book are committed together. The
  // handles must stay open until the commit.
  zenfo::bench::mustDo(isam::beginUnit({journal, purchases, typed, dues}).code(), "a unit's begin");
  for (int i = 1; i <= kBookLines; ++i) {
    SalesJournalRecord line;
    line.DocumentNumber = QStringLiteral("%1").arg(i % 90000 + 1, 5, 10, QChar(u'0'));
    line.RegistrationNumber = QStringLiteral("%1").arg(i, 8, 10, QChar(u'0'));
    line.PartyKey = "00060";
    line.TaxableAmount = 100;
    zenfo::bench::mustWrite(Table<SalesJournalRecord>("iv", journal).put(" " + std::to_string(i), line, isam::InsertOnly));
    PurchaseJournalRecord purchase;
    purchase.ProtocolNumber = QStringLiteral("%1").arg(i % 90000 + 1, 5, 10, QChar(u'0'));
    purchase.RegistrationNumber = line.RegistrationNumber;
    purchase.PartyKey = "00062";
    // Purchase lines are numbered after the sales lines, 100,001 to 200,000 in a full book, so the
    // two journals share no line key.
    zenfo::bench::mustWrite(Table<PurchaseJournalRecord>("ia", purchases).put(" " + std::to_string(kBookLines + i), purchase, isam::InsertOnly));
    EntryLineRecord entry;
    entry.RegistrationNumber = line.RegistrationNumber;
    entry.AccountNameText = "Ricavi 0";
    zenfo::bench::mustWrite(Table<EntryLineRecord>("tt", typed).put(" " + std::to_string(i), entry, isam::InsertOnly));
    DueDateRecord due;
    // One due date in ten belongs to the customer the sales benchmarks invoice, 10,000 in a full
    // book; the rest go to another party.
    due.PartyKey = i % 10 == 0 ? "00060" : "00061";
    due.InvoiceNumber = line.DocumentNumber;
    due.InvoiceDate = "20160505";
    due.DueDate = "20160630";
    due.PartyDueKey = due.PartyKey + due.DueDate;
    due.DueAmount = 50;
    zenfo::bench::mustWrite(Table<DueDateRecord>("sd", dues).put(QStringLiteral("%1").arg(i, 8, 10, QChar(u'0')), due, isam::InsertOnly));
  }
  zenfo::bench::mustDo(isam::commitUnit().code(), "a unit's commit");
  zenfo::bench::mustDo(VmxClose(journal).code(), "a close");
  zenfo::bench::mustDo(VmxClose(purchases).code(), "a close");
  zenfo::bench::mustDo(VmxClose(typed).code(), "a close");
  zenfo::bench::mustDo(VmxClose(dues).code(), "a close");
  CounterRecord counter;
  // Twice the book's lines, 200,000 in a full book, is the highest key written above, so the
  // counters stand at or past every number already in use.
  counter.CounterValue = 2 * kBookLines;
  for (const char* name : {"iv", "dati", "scaclird"}) zenfo::bench::mustWrite(workingContext().table<CounterRecord>().put(name, counter, isam::InsertOrReplace));
}

void BM_DuplicateNumberLookUp(benchmark::State& state) {
  prepareBooks();
  int n = 0;
  // Asks for 2, 3 and so on, wrapping after 95000. In a full book the first 89,999 look-ups find
  // their number, and those from 90001 to 95000 lie outside the numbers laid out.
  for (auto _ : state) benchmark::DoNotOptimize(documentNumberRegistered(DocumentNumberKey(QString::number(++n % 95000 + 1), false)));
}
BENCHMARK(BM_DuplicateNumberLookUp)->Unit(benchmark::kMillisecond);

JournalEntry nineLineInvoice(int number) {
  JournalEntry invoice;
  invoice.registrationDate = "10/05/2016";
  invoice.documentDate = "05/05/2016";
  invoice.documentNumber = QString::number(number);
  invoice.party = "Rossi Spa";
  // Nine lines of 100,00 with 22,00 of VAT each: 900 + 198 = 1098. Changing the lines means
  // changing this total too.
  invoice.totalText = "1098,00";
  for (int i = 0; i < 9; ++i) invoice.lines[i] = {QStringLiteral("Ricavi %1").arg(i), "100,00", "22", "22,00"};
  return invoice;
}

void BM_RegisterNineLineInvoice(benchmark::State& state) {
  prepareBooks();
  // Static, so numbering goes on from one call of the function to the next and no invoice number
  // is used twice. It starts at 91001; the workstations begin at 94000 and the loading benchmark
  // takes 99999.
  static int number = 91000;
  for (auto _ : state) {
    JournalRegistration done;
    if (!RegisterSalesInvoice(nineLineInvoice(++number), done).done()) state.SkipWithError("the invoice was not registered");
  }
}
BENCHMARK(BM_RegisterNineLineInvoice)->Unit(benchmark::kMillisecond);

void BM_LoadNineLineRegistration(benchmark::State& state) {
  prepareBooks();
  static JournalRegistration registered;
  // The registration is kept between calls, and the empty number tells the first call from later
  // ones, so the invoice is registered once.
  if (registered.registrationNumber.isEmpty() && !RegisterSalesInvoice(nineLineInvoice(99999), registered).done())
    state.SkipWithError("the invoice was not registered");
  // The book's first search for a document's due dates makes the engine's index for it, once.
  LoadRegistrationForRevision(salesInvoiceProfile(), registered.registrationNumber);
  for (auto _ : state) {
    const LoadedRegistration loaded = LoadRegistrationForRevision(salesInvoiceProfile(), registered.registrationNumber);
    if (loaded.journalLines.size() != 9 || loaded.dueDates.size() != 2) state.SkipWithError("not the registration");
  }
}
BENCHMARK(BM_LoadNineLineRegistration)->Unit(benchmark::kMillisecond);

void BM_ProtocolLookUp(benchmark::State& state) {
  prepareBooks();
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(protocolRegistered(QString::number(++n % 95000 + 1)));
}
BENCHMARK(BM_ProtocolLookUp)->Unit(benchmark::kMillisecond);

void BM_RegisterFourteenLinePurchaseInvoice(benchmark::State& state) {
  prepareBooks();
  // Protocols are numbered apart from the sales documents, so both series can start at 91001.
  static int protocol = 91000;
  for (auto _ : state) {
    JournalEntry invoice;
    invoice.registrationDate = "10/05/2016";
    invoice.documentDate = "05/05/2016";
    invoice.protocol = QString::number(++protocol);
    invoice.documentNumber = "A/" + invoice.protocol;
    invoice.party = "Gialli Srl";
    // Fourteen lines of 122,00 each, VAT included: 14 x 122 = 1708.
    invoice.totalText = "1708,00";
    for (int i = 0; i < 14; ++i) invoice.lines[i] = {QStringLiteral("Costi %1").arg(i), "100,00", "22", "22,00"};
    JournalRegistration done;
    if (!registerPurchaseInvoice(invoice, done).done()) state.SkipWithError("the invoice was not registered");
  }
}
BENCHMARK(BM_RegisterFourteenLinePurchaseInvoice)->Unit(benchmark::kMillisecond);

// Two workstations registering invoices back to back, each locking the counters first as every
// registration does: the slowest single registration of either, its wait for the counters
// included. Each workstation is a process of its own with its own handles.
void BM_TwoWorkstationsRegisteringBackToBack(benchmark::State& state) {
  prepareBooks();
  const int each = bench::sized(60, 3);
  for (auto _ : state) {
    // A handle is never carried into another process: each opens its own.
    zenfo::bench::mustDo(workingContext().closeQuietly<CounterRecord>(), "a close");
    zenfo::bench::mustDo(workingContext().closeQuietly<AccountRecord>(), "a close");
    zenfo::bench::mustDo(workingContext().closeQuietly<VatCodeRecord>(), "a close");
    int slowest[2];
    if (::pipe(slowest) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    pid_t workstations[2];
    for (int w = 0; w < 2; ++w) {
      workstations[w] = ::fork();
      // The parent, or a failed fork with -1, goes on to the next workstation. The child runs the
      // rest of the body and leaves by _exit, so it never returns into the benchmark library or
      // runs the parent's exit handlers.
      if (workstations[w] != 0) continue;
      ::close(slowest[0]);
      zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
      zenfo::bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
      zenfo::bench::mustDo(workingContext().openQuietly<VatCodeRecord>(), "an open");
      double longest = 0;
      for (int n = 0; n < each; ++n) {
        const auto start = std::chrono::steady_clock::now();
        JournalRegistration done;
        // Workstation 0 uses 94000 onwards and workstation 1 uses 95000 onwards, so they contend
        // for the counters but never for a number. A failure exits with 1 and sends no time.
        if (!RegisterSalesInvoice(nineLineInvoice(94000 + 1000 * w + n), done).done()) ::_exit(1);
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
      ::_exit(::write(slowest[1], &longest, sizeof longest) == sizeof longest ? 0 : 1);
    }
    ::close(slowest[1]);
    // With the parent's own write end closed, the read below meets end of file once both children
    // are gone. Each child sends a single double, small enough for a pipe to take in one piece.
    double longest = 0, one = 0;
    while (::read(slowest[0], &one, sizeof one) == sizeof one) longest = std::max(longest, one);
    ::close(slowest[0]);
    bool failed = false;
    for (pid_t w : workstations) {
      int status = 0;
      // A failed fork is caught before waitpid, where -1 would mean any child. The test runs for
      // both workstations even after one failed, so both are reaped.
      failed |= w < 0 || ::waitpid(w, &status, 0) != w || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    // Leaves the context as prepareBooks did, for whatever benchmark runs next.
    zenfo::bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
    zenfo::bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
    zenfo::bench::mustDo(workingContext().openQuietly<VatCodeRecord>(), "an open");
    if (failed) state.SkipWithError("a workstation did not register every invoice");
    // Manual time is given in seconds; the unit set below affects the report.
    state.SetIterationTime(longest);
  }
}
// A single iteration, since a second would register the same invoice numbers again.
BENCHMARK(BM_TwoWorkstationsRegisteringBackToBack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
