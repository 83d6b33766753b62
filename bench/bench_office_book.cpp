// A large office's book of five years, made once through the program's own registrations (1,000
// customers and 300 suppliers, some of them named by digits; 10,000 sales invoices a year, 20,000
// in the last year, and 4,000 purchase invoices a year, each with its due dates by the party's
// terms, those before October paid through the bank) and kept between runs in a cache folder.
// Over it: each window that lists a year's records, timed from its command to its list filled
// and laid out, at 10,000 invoices a year; and each yearly register printed to a PDF file, at
// 20,000; each beside a raw read of the same records (the engine's scan of the journal,
// decoded). Run through scripts/bench (targets: each window within 0.3 s, each print within 5 s).
//
// The book's folder: $ZENFO_BENCH_BOOK_CACHE, else $XDG_CACHE_HOME/zenfo-bench, else
// ~/.cache/zenfo-bench; a book is used only when it was made whole (its marker file written
// last) by the same making (kBookMaking) and sizes. A smoke run makes a tiny book in a scratch folder every time. The
// prints' PDF files are left in $ZENFO_BENCH_PDF_FOLDER when it is set.
#include "bench_support.h"
#include "bank/movements.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/new_company_files.h"
#include "common/records/table.h"
#include "common/ui/forms/form.h"
#include "common/ui/report/report_output.h"
#include "duedates/due_date_lines.h"
#include "duedates/ui/VISSCA.h"
#include "journals/journal_registration.h"
#include "journals/registration_review.h"
#include "journals/ui/ANN.h"
#include "journals/ui/VISREG.h"
#include "vat/purchase_register.h"
#include "vat/sales_register.h"
#include "vat/ui/register_printout.h"

#include "bench_year.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zenfo;

const int kCustomers = bench::sized(1000, 8);
const int kSuppliers = bench::sized(300, 4);
const int kSalesPerYear = bench::sized(10000, 40);
const int kSalesLastYear = bench::sized(20000, 80);
const int kPurchasesPerYear = bench::sized(4000, 16);
const QStringList kYears{"2012", "2013", "2014", "2015", "2016"};
// The year the windows are measured on (10,000 invoices) and the one the prints are (20,000).
const QString kWindowYear = QStringLiteral("2015");
const QString kPrintYear = QStringLiteral("2016");
const QString kTerms = QStringLiteral("Ri.Ba. 30/60");
const QString kBankAccount = QStringLiteral("00051");
// Raised whenever the book is made otherwise, so that no book of an earlier making is used.
constexpr int kBookMaking = 2;
const RegisterContext kRegisterContext{{"ROSSI SRL", "Via Roma 1", "10100 Torino TO", "01234567890"}, kPrintYear, 65};

// One customer in fifty and one supplier in thirty go by a name of digits, as a party known by
// its code does.
QString customerName(int i) { return i % 50 == 7 ? QStringLiteral("%1").arg(700000 + i) : QStringLiteral("Cliente %1 Srl").arg(i); }
QString supplierName(int i) { return i % 30 == 7 ? QStringLiteral("%1").arg(900000 + i) : QStringLiteral("Fornitore %1 Spa").arg(i); }

QString bookFolder() {
  if (bench::smokeRun()) return QString::fromStdString(bench::scratchFolder("office-book")) + u'/';
  QString root = qEnvironmentVariable("ZENFO_BENCH_BOOK_CACHE");
  if (root.isEmpty()) {
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    root = (cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : cache) + QStringLiteral("/zenfo-bench");
  }
  return root + QStringLiteral("/office-book-%1-%2-%3-%4-%5-%6/")
                    .arg(kBookMaking)
                    .arg(kCustomers)
                    .arg(kSuppliers)
                    .arg(kSalesPerYear)
                    .arg(kSalesLastYear)
                    .arg(kPurchasesPerYear);
}

void putAccount(const QString& key, const QString& name, const QString& kind, const QString& terms = {}) {
  AccountRecord r;
  r.AccountName = name;
  r.AccountType = kind;
  r.PaymentTerms = terms;
  bench::mustWrite(workingContext().table<AccountRecord>().put(key, r, isam::InsertOrReplace));
}

// The files every company shares: the VAT codes and the payment terms.
void makeSharedFiles() {
  for (const char* global : {"civa", "cpag"}) {
    const DataFileInfo& info = *findDataFile(global);
    bench::mustDo(VmxCreate(dataFileName(global).toStdString(), info.keyLength, 0, 0, 0, std::string(info.templateText)).code(),
                  "a create");
  }
  bench::mustDo(workingContext().openQuietly<VatCodeRecord>(), "an open");
  const char* codes[] = {"22", "10", "4"};
  const double rates[] = {22, 10, 4};
  for (int i = 0; i < 3; ++i) {
    VatCodeRecord vat;
    vat.VatCode = codes[i];
    vat.VatRate = rates[i];
    vat.VatDescription = QStringLiteral("Aliquota %1%").arg(rates[i]);
    bench::mustWrite(workingContext().table<VatCodeRecord>().put(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), vat,
                                                                 isam::InsertOnly));
  }
  int32_t terms = 0;
  bench::mustDo(VmxOpen(dataFileName("cpag").toStdString(), 0, 3, terms, dataFilePassword()).code(), "an open");
  PaymentTermsRecord riba;
  riba.TermsDescription = kTerms;
  riba.PaymentKind = "rb";
  riba.InstalmentCount = 2;
  riba.MonthsToFirstDue = 1;
  riba.DueDay = 30;
  bench::mustWrite(Table<PaymentTermsRecord>("cpag", terms).put("0001", riba, isam::InsertOnly));
  bench::mustDo(VmxClose(terms).code(), "a close");
}

// An amount in cents as its field shows it.
QString cents(qint64 value) { return formatAmount(Currency::fromUnits(value * 100)); }

// Day `n` of `count` spread over the year's working days, as dd/mm/yyyy.
QString spreadDate(int n, int count, const QString& year) {
  const int day = int(qint64(n) * 336 / count);
  return QStringLiteral("%1/%2/").arg(day % 28 + 1, 2, 10, QLatin1Char('0')).arg(day / 28 + 1, 2, 10, QLatin1Char('0')) + year;
}

// Each party's due dates falling before October paid, one payment a party through the bank
// account, as the payment window pays them.
// Answers how many due dates were paid.
int payDueDates(DueBook book, int firstParty, int parties, const QString& year) {
  const QString paidUpTo = year + QStringLiteral("0930");
  int paidCount = 0;
  for (int i = 0; i < parties; ++i) {
    Currency total;
    DueDatePayment paid{book, paidUpTo, {}};
    for (const DueListEntry& entry : openDueDatesOfParty(book, bench::key5(firstParty + i), total))
      if (entry.record.DueDate <= paidUpTo) paid.dueDates.push_back({entry.key, Currency::fromDouble(entry.record.DueAmount)});
    if (paid.dueDates.empty()) continue;
    Currency amount;
    for (const PaidDueDate& due : paid.dueDates) amount += due.listedAmount;
    const MovementEntry movement{kBankAccount, paidUpTo, book == DueBook::Customers ? QStringLiteral("Incasso") : QStringLiteral("Pagamento"),
                                 book == DueBook::Customers ? amount : Currency(), book == DueBook::Customers ? Currency() : amount, true};
    if (!postPayment(movement, paid).done()) bench::mustMake(false, "a payment");
    paidCount += int(paid.dueDates.size());
  }
  return paidCount;
}

// A year of the book: its files, the chart, then every invoice registered as its window
// registers it, due dates included.
void makeYear(const QString& year, int sales, int purchases) {
  bench::mustSwitch(workingContext().switchTo(QStringLiteral("AB"), year, CompanyReadRecord));
  // The company's own files are made with its first year; each later year adds its own.
  std::vector<FileSetEntry> files = newCompanyFileSet();
  if (year != kYears.first())
    std::erase_if(files, [](const FileSetEntry& entry) { return entry.file->scope != FileScope::Year; });
  bench::mustMake(createFileSet(DataPath, WorkYear, CompanyCode, files), "the year's files");
  if (year == kYears.first()) makeSharedFiles();
  bench::mustDo(workingContext().openQuietly<CounterRecord>(), "an open");
  bench::mustDo(workingContext().openQuietly<AccountRecord>(), "an open");
  bench::mustDo(workingContext().openQuietly<VatCodeRecord>(), "an open");
  bench::mustDo(isam::beginTransaction(workingContext().handleOf<AccountRecord>()).code(), "a transaction's begin");
  putAccount(QStringLiteral("00010"), QStringLiteral("Ricavi vendite"), QStringLiteral("cc"));
  putAccount(QStringLiteral("00011"), QStringLiteral("Ricavi servizi"), QStringLiteral("cc"));
  putAccount(QStringLiteral("00020"), QStringLiteral("Costi acquisti"), QStringLiteral("cc"));
  for (int i = 0; i < kCustomers; ++i) putAccount(bench::key5(100 + i), customerName(i), QStringLiteral("c"), kTerms);
  for (int i = 0; i < kSuppliers; ++i)
    putAccount(bench::key5(100 + kCustomers + i), supplierName(i), QStringLiteral("f"), kTerms);
  bench::mustDo(isam::commitTransaction(workingContext().handleOf<AccountRecord>()).code(), "a commit");
  int32_t accounts = 0;
  bench::mustDo(VmxOpen(dataFileName("cc").toStdString(), 0, 3, accounts, dataFilePassword()).code(), "an open");
  BankAccountRecord bank;
  bank.BankAccountName = QStringLiteral("Banca Uno");
  bench::mustWrite(Table<BankAccountRecord>("cc", accounts).put(kBankAccount, bank, isam::InsertOrReplace));
  bench::mustDo(VmxClose(accounts).code(), "a close");

  const char* codes[] = {"22", "10", "4"};
  const double rates[] = {22, 10, 4};
  // Sales and purchases interleaved in date order, as an office registers them.
  int sold = 0, bought = 0;
  while (sold < sales || bought < purchases) {
    const bool sale = bought >= purchases || (sold < sales && qint64(sold) * purchases <= qint64(bought) * sales);
    const int n = sale ? sold++ : bought++;
    JournalEntry invoice;
    invoice.registrationDate = spreadDate(n, sale ? sales : purchases, year);
    invoice.documentDate = invoice.registrationDate;
    // One invoice in three has a second line at another rate.
    const int lines = n % 3 == 0 ? 2 : 1;
    qint64 totalCents = 0;
    for (int l = 0; l < lines; ++l) {
      const int code = (n + l) % 3;
      const qint64 taxable = 10000 + (qint64(n) * 3701 + l * 1111) % 490000;
      const qint64 vat = (taxable * qint64(rates[code]) + 50) / 100;
      invoice.lines[l] = {sale ? (l ? QStringLiteral("Ricavi servizi") : QStringLiteral("Ricavi vendite")) : QStringLiteral("Costi acquisti"),
                          cents(taxable), codes[code], cents(vat)};
      totalCents += taxable + vat;
    }
    invoice.totalText = cents(totalCents);
    JournalRegistration done;
    if (sale) {
      invoice.documentNumber = QString::number(n + 1);
      invoice.party = customerName(n % kCustomers);
      if (!RegisterSalesInvoice(invoice, done).done()) bench::mustMake(false, "a sales invoice");
    } else {
      invoice.protocol = QString::number(n + 1);
      invoice.documentNumber = QStringLiteral("A/%1").arg(n + 1);
      invoice.party = supplierName(n % kSuppliers);
      if (!registerPurchaseInvoice(invoice, done).done()) bench::mustMake(false, "a purchase invoice");
    }
  }
  bench::mustMake(payDueDates(DueBook::Customers, 100, kCustomers, year) > 0, "the customers' payments");
  bench::mustMake(payDueDates(DueBook::Suppliers, 100 + kCustomers, kSuppliers, year) > 0, "the suppliers' payments");
}

// The five years made in `folder`. Each registration is a durable unit: the book is made where a
// flush costs nothing (a folder in memory, where there is one) and copied whole to `folder`.
void makeBook(const QString& folder) {
  const QString making =
      QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/zenfo-bench-book-%1/").arg(::getpid()) : folder;
  QDir(folder).removeRecursively();
  QDir(making).removeRecursively();
  bench::mustMake(QDir().mkpath(making) && QDir().mkpath(folder), "the book's folder");
  workingContext().setDataPath(making);
  for (const QString& y : kYears) makeYear(y, y == kPrintYear ? kSalesLastYear : kSalesPerYear, kPurchasesPerYear);
  if (making == folder) return;
  std::error_code failed;
  std::filesystem::copy(making.toStdString(), folder.toStdString(), std::filesystem::copy_options::recursive, failed);
  QDir(making).removeRecursively();
  bench::mustMake(!failed, "the book's copy in the cache");
}

// The book, made when the cache holds none whole, and the working context over `year`.
void useBook(const QString& year) {
  static const QString folder = [] {
    const QString folder = bookFolder();
    const QString marker = folder + QStringLiteral("book-complete");
    if (!QFileInfo::exists(marker)) {
      std::fprintf(stderr, "making the book of five years in %s (once)\n", qPrintable(folder));
      // Made by a process of its own, so that this one starts on the book with no file open.
      const pid_t maker = ::fork();
      if (maker == 0) {
        makeBook(folder);
        ::_exit(0);
      }
      int status = 0;
      bench::mustMake(maker > 0 && ::waitpid(maker, &status, 0) == maker && WIFEXITED(status) && WEXITSTATUS(status) == 0,
                      "the book");
      QFile done(marker);
      bench::mustMake(done.open(QIODevice::WriteOnly), "the book's marker");
    }
    workingContext().setDataPath(folder);
    return folder;
  }();
  if (WorkYear != year || CompanyCode != QLatin1String("AB"))
    bench::mustSwitch(workingContext().switchTo(QStringLiteral("AB"), year, CompanyReadRecord));
}

template <class R>
int scanJournal() {
  int read = 0;
  const bool wasOpen = workingContext().isOpen<R>();
  if (!wasOpen) bench::mustDo(workingContext().openQuietly<R>(), "an open");
  if (workingContext().table<R>().scan(Table<R>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                       [&](const Read<R>& r) {
                                         benchmark::DoNotOptimize(r);
                                         return ++read > 0;
                                       }) != 0)
    read = -1;
  if (!wasOpen) bench::mustDo(workingContext().closeQuietly<R>(), "a close");
  return read;
}

// The floors: the journal, or the due dates, read by the engine's scan and decoded.
template <class R>
void rawRead(benchmark::State& state, const QString& year) {
  useBook(year);
  for (auto _ : state)
    if (scanJournal<R>() < 0) state.SkipWithError("read failed");
}
void Raw_SalesJournal(benchmark::State& state) { rawRead<SalesJournalRecord>(state, kWindowYear); }
void Raw_PurchaseJournal(benchmark::State& state) { rawRead<PurchaseJournalRecord>(state, kWindowYear); }
// The customers' due dates, which the context keeps no table of: opened and closed around the scan.
void Raw_DueDates(benchmark::State& state) {
  useBook(kWindowYear);
  for (auto _ : state) {
    int32_t handle = 0;
    bench::mustDo(VmxOpen(dataFileName("sd").toStdString(), 0, 3, handle, dataFilePassword()).code(), "an open");
    int read = 0;
    if (Table<DueDateRecord>("sd", handle).scan(Table<DueDateRecord>::primary, std::nullopt, std::nullopt, Direction::Forward,
                                                [&](const Read<DueDateRecord>& r) {
                                                  benchmark::DoNotOptimize(r);
                                                  return ++read > 0;
                                                }) != 0)
      state.SkipWithError("read failed");
    bench::mustDo(VmxClose(handle).code(), "a close");
  }
}
void Raw_SalesJournalPrintYear(benchmark::State& state) { rawRead<SalesJournalRecord>(state, kPrintYear); }
void Raw_PurchaseJournalPrintYear(benchmark::State& state) { rawRead<PurchaseJournalRecord>(state, kPrintYear); }
BENCHMARK(Raw_SalesJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_PurchaseJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_DueDates)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_SalesJournalPrintYear)->Unit(benchmark::kMillisecond);
BENCHMARK(Raw_PurchaseJournalPrintYear)->Unit(benchmark::kMillisecond);

// The lines the listing window shows, as the function that reads them composes them: what the
// window costs beyond it is the list itself.
void linesOf(benchmark::State& state, ReviewJournal journal) {
  useBook(kWindowYear);
  for (auto _ : state) benchmark::DoNotOptimize(ListRegistrations(journal, QString(), ListingTaxableWidth));
}
void Lines_Purchases(benchmark::State& state) { linesOf(state, ReviewJournal::Purchases); }
void Lines_Sales(benchmark::State& state) { linesOf(state, ReviewJournal::Sales); }
BENCHMARK(Lines_Purchases)->Unit(benchmark::kMillisecond);
BENCHMARK(Lines_Sales)->Unit(benchmark::kMillisecond);

// Waits for what the window left for the event loop (the list's delayed layout, the paint of
// the shown window) and stops the clock there.
void settle(QWidget* window) {
  QApplication::processEvents();
  window->repaint();
  QApplication::processEvents();
}

QListWidget* listOf(Form& window) { return window.findChild<QListWidget*>(QStringLiteral("List1")); }

// A window opened, shown and brought to the front, then its option clicked as the operator
// clicks it and, where the window lists from a date, the date typed and left, to the list filled
// and laid out; the window closed out of the clock.
template <class W>
void listWindow(benchmark::State& state, const char* option, const char* dateField = nullptr) {
  useBook(kWindowYear);
  for (auto _ : state) {
    auto* window = new W;
    window->runLoad();
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    settle(window);
    window->template findChild<QAbstractButton*>(QLatin1String(option))->click();
    if (dateField) {
      window->control(QLatin1String(dateField))->setFocus(Qt::MouseFocusReason);
      settle(window);
      window->setText(QLatin1String(dateField), QStringLiteral("01/01/") + kWindowYear);
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
      QApplication::sendEvent(QApplication::focusWidget(), &tab);
    }
    settle(window);
    state.PauseTiming();
    const bool empty = listOf(*window)->count() == 0;
    window->unload();
    delete window;
    QApplication::processEvents();
    state.ResumeTiming();
    if (empty) {
      state.SkipWithError("the list is empty");
      break;
    }
  }
}

void Window_ListingPurchases(benchmark::State& state) { listWindow<VISREG>(state, "Option1"); }
void Window_ListingSales(benchmark::State& state) { listWindow<VISREG>(state, "Option2"); }
// The review of the sales from the year's first day.
void Window_ReviewSales(benchmark::State& state) { listWindow<ANN>(state, "Option2", "text1"); }
// The customers' bank receipts due from the year's first day.
void Window_CustomerDueDates(benchmark::State& state) { listWindow<VISSCA>(state, "Option2", "text1"); }
BENCHMARK(Window_ListingPurchases)->Unit(benchmark::kMillisecond);
BENCHMARK(Window_ListingSales)->Unit(benchmark::kMillisecond);
BENCHMARK(Window_ReviewSales)->Unit(benchmark::kMillisecond);
BENCHMARK(Window_CustomerDueDates)->Unit(benchmark::kMillisecond);

// A register of the whole year: the twelve months composed in turn by `runMonth` from their
// settings, numbers going on from month to month, and printed as one document to a PDF file.
template <class Settings, class Run>
void printYear(benchmark::State& state, const char* name, const Run& runMonth) {
  useBook(kPrintYear);
  // ZENFO_BENCH_PDF_FOLDER keeps the files, to compare a print before and after a change.
  QString folder = qEnvironmentVariable("ZENFO_BENCH_PDF_FOLDER");
  if (folder.isEmpty()) folder = QString::fromStdString(bench::scratchFolder("office-book-prints"));
  const QString pdf = folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".pdf");
  setPrinterOutputFileForTests(pdf);
  int pages = 0;
  for (auto _ : state) {
    RegisterPageList all;
    Settings settings;
    settings.firstNumber = 1;
    for (settings.month = 1; settings.month <= 12; ++settings.month) {
      const auto run = runMonth(settings, kRegisterContext, {}, {});
      if (!run.journalRead) state.SkipWithError("the journal was not read");
      all.insert(all.end(), run.result.pages.begin(), run.result.pages.end());
      settings.firstNumber = run.result.lastNumber + 1;
    }
    if (!reachedPrinterOrFile(printRegisterPages(all, false))) state.SkipWithError("the register was not printed");
    pages = int(all.size());
  }
  setPrinterOutputFileForTests({});
  state.counters["pages"] = pages;
}

void Print_SalesRegisterYear(benchmark::State& state) { printYear<SalesRegisterSettings>(state, "sales", runSalesRegister); }
void Print_PurchaseRegisterYear(benchmark::State& state) {
  printYear<PurchaseRegisterSettings>(state, "purchases", runPurchaseRegister);
}
BENCHMARK(Print_SalesRegisterYear)->Unit(benchmark::kMillisecond);
BENCHMARK(Print_PurchaseRegisterYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Run with the accessibility bridge forced on (as for an operator with a screen reader), the
  // figures are taken once the bridge is on the bus.
  if (qEnvironmentVariableIntValue("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") == 1) {
    QWidget probe;
    probe.show();
    for (int i = 0; i < 500 && !QAccessible::isActive(); ++i) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    // Figures said to be taken with the bridge on are never taken without it.
    if (!QAccessible::isActive()) {
      std::fprintf(stderr, "the accessibility bridge did not come on\n");
      return 2;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
