// The settlement run over a working company: a small book, the expected prints worked out by
// hand, the balances record before and after, the store by where the pages went, and two
// workstations storing at once.
#include "settlement_fixture.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "isam/isam.h"
#include "common/records/table.h"
#include "common/records/vat_balance_record.h"
#include "common/progress.h"
#include "common/ui/report/print_dialogs.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"
#include "support/print_service.h"
#include "support/qt_printers.h"
#include "vat/ui/settlement_print.h"

#include <QPointer>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

// Runs the VAT settlement over one small book and compares the printed lines, the returned result
// and the balances record with values worked out by hand. A test seeds the balances where they
// matter, passes a request to PrintVatSettlement, then looks at the last report document and at
// the record or its raw file bytes. Whether the run stores depends on the definitive flag, on
// readable files and on where the pages ended up. Font size, clock, progress view, PDF dialog and
// printer settings outlive a single run, so the tests put them back before checking results.
class SettlementRunTest : public SettlementTestBase {
 protected:
  void SetUp() override {
    SettlementTestBase::SetUp();
    loadTestBook("settlement.book");
  }

  // Builds a definitive request unless told otherwise, so a test that must leave the balances
  // alone has to pass false. The period is written after fillProgramSettings, so the argument wins
  // over whatever the program settings hold there.
  static SettlementRequest request(const VatPeriod& period, bool definitive = true) {
    SettlementRequest r;
    fillProgramSettings(r.settings);
    r.settings.period = period;
    r.definitive = definitive;
    return r;
  }
};

TEST_F(SettlementRunTest, PrintsEachPeriodAsWorkedOutByHandAndStoresTheBalanceItCarries) {
  struct Case {
    const char* expected;
    SettlementRequest request;
    // Slots of the balances record as they stand before the run. Slots not listed are 0, because
    // putBalances rewrites the whole record, so nothing carries over from the case before.
    std::initializer_list<std::pair<int, double>> before;
    // The whole record expected afterwards, including the slots the run must leave untouched.
    std::initializer_list<std::pair<int, double>> after;
  };
  SettlementRequest january = request(VatPeriod::monthly(1));
  january.settings.note1 = "Versamento del 16/02/2016";
  SettlementRequest januaryProRata = request(VatPeriod::monthly(1));
  januaryProRata.settings.proRata = true;
  januaryProRata.settings.proRataPercent = 33;
  januaryProRata.settings.roundToEuro = true;
  SettlementRequest february = request(VatPeriod::monthly(2));
  february.settings.codeDescriptions = true;
  // Raised to 200 so that February's debit of 154 falls below the minimum and is carried as -154.
  // With the minimum left as the program settings give it, the same month is paid and carries 0,
  // as the test of the print destinations expects.
  february.settings.minimumVatDebit = Currency::fromWhole(200);
  // A quarter stores under its own number, not under a month's: the second quarter replaces the
  // 500 in slot 2 with 0 and leaves the 60 in slot 1.
  SettlementRequest secondQuarter = request(VatPeriod::quarterly(2));
  secondQuarter.settings.companyHeading = false;
  secondQuarter.settings.interest = true;
  secondQuarter.settings.interestRate = Currency::fromWhole(1);
  SettlementRequest march = request(VatPeriod::monthly(3));
  march.settings.ventilation = true;
  march.settings.receiptsAmount = Currency::fromWhole(2588);
  march.settings.excludedCodes = {"", "4", "", "22 ", ""};
  // The result goes into the slot of the period and replaces what was there: February turns 99 in
  // slot 2 into -154 while January's 130 stays in slot 1. A credit is positive and a debit
  // negative. July has no lines of its own, so the -20 of slot 6 passes unchanged into slot 7.
  const Case cases[] = {
      {"settlement_january.txt", january, {{13, 50}, {5, 7}}, {{13, 50}, {1, 130}, {5, 7}}},
      // A debit below the minimum is carried into February.
      {"settlement_january_pro_rata.txt", januaryProRata, {{13, 50}}, {{13, 50}, {1, -17}}},
      // A debit below the minimum is carried into March.
      {"settlement_february.txt", february, {{1, 130}, {2, 99}}, {{1, 130}, {2, -154}}},
      // A debit above the minimum is paid: the quarter carries nothing.
      {"settlement_second_quarter.txt", secondQuarter, {{1, 60}, {2, 500}}, {{1, 60}, {2, 0}}},
      {"settlement_march_ventilation.txt", march, {{2, 0}, {3, 45}}, {{3, 0}}},
      {"settlement_july_empty.txt", request(VatPeriod::monthly(7)), {{6, -20}}, {{6, -20}, {7, -20}}},
  };
  for (const Case& c : cases) {
    putBalances(c.before);
    const SettlementRunResult run = PrintVatSettlement(c.request);
    // Stops the test here, because after a run that printed nothing the next check would read the
    // document of an earlier case, or none at all.
    ASSERT_TRUE(run.outcome.done()) << c.expected;
    EXPECT_EQ(printedLines().join(u'\n'), expectedPrint(c.expected)) << c.expected;
    EXPECT_TRUE(run.stored) << c.expected;
    EXPECT_EQ(balances(), balancesWith(c.after)) << c.expected;
  }
  // Checked once after the loop: no case may have reported a file error on the way.
  EXPECT_EQ(failures, std::vector<ReportedFailure>{});
}

TEST_F(SettlementRunTest, AFullPageFlowsOnWithoutARepeatedHeading) {
  // A large print font leaves room for fewer lines than the settlement has.
  const double size = PrintFontSize;
  // A global setting, put back right after the run and before the assertions, since a failed
  // ASSERT leaves the test at once and would carry the large font into later tests.
  PrintFontSize = 24;
  PrintVatSettlement(request(VatPeriod::monthly(2), false));
  PrintFontSize = size;
  const auto pages = lastReportDocument()->pageLineTexts();
  ASSERT_GT(pages.size(), 1);
  EXPECT_EQ(printedLines().join(u'\n').count(QStringLiteral("LIQUIDAZIONE IVA")), 1);
}

TEST_F(SettlementRunTest, StoresNothingWithoutPagesWholeBooksOrReadableBalances) {
  putBalances({{1, 130}});
  const VatBalanceRecord before = balances();
  struct Case {
    const char* what;
    std::string_view missing;  // a file moved away for the run
    bool definitive;
  };
  const Case cases[] = {
      {"not definitive", {}, false},
      {"the purchase journal cannot be opened", "ia", true},
      {"the balances cannot be read", "si", true},
  };
  for (const Case& c : cases) {
    if (!c.missing.empty()) moveAway(c.missing);
    const SettlementRunResult run = PrintVatSettlement(request(VatPeriod::monthly(2), c.definitive));
    // The file has to be back before the checks, because balances() reads the same record that the
    // last case moves away.
    if (!c.missing.empty()) moveBack(c.missing);
    // A journal or balances that cannot be read settle nothing at all.
    EXPECT_EQ(run.settlement.has_value(), c.missing.empty()) << c.what;
    EXPECT_FALSE(run.stored) << c.what;
    EXPECT_EQ(balances(), before) << c.what;
  }
}

TEST_F(SettlementRunTest, ADefinitiveSettlementIsStoredOnlyOncePagesReachAPrinterOrAFile) {
  struct Case {
    const char* what;
    bool preview;
    std::vector<const char*> previewButtons;  // pressed in turn in ANTEP
    QString pdfFile;                          // what "&Crea PDF" is given
    bool noPrinter;
    bool stored;
    bool refusingPrinter = false;             // the default printer of a real print service, refusing jobs
  };
  PrivatePrintService service;
  ASSERT_TRUE(service.running()) << service.why().toStdString();
  // The printer is the default one and refuses jobs, so a run that really prints to it fails to
  // deliver its pages. The other cases print into the fixture's output file instead.
  ASSERT_TRUE(service.addPrinter("Rifiuta", PrivatePrintService::laserDriver()) && service.setDefault("Rifiuta") &&
              service.refuseJobs("Rifiuta"))
      << service.why().toStdString();
  const QString pdf = folders.dataFile(QStringLiteral("liquidazione.pdf"));
  const QString nowhere = QStringLiteral("/dev/null/liquidazione.pdf");  // under a file: no folder can be made
  const Case cases[] = {
      {"direct print", false, {}, {}, false, true},
      {"direct print without a printer", false, {}, {}, true, true},
      {"preview, &Stampa", true, {"command1"}, {}, false, true},
      {"preview, &Crea PDF then &Annulla", true, {"Commad5", "command3"}, pdf, false, true},
      {"preview, &Annulla alone", true, {"command3"}, {}, false, false},
      {"preview, a PDF that cannot be written, then &Annulla", true, {"Commad5", "command3"}, nowhere, false, false},
      {"direct print the printer refused", false, {}, {}, false, false, true},
      {"preview, &Stampa the printer refused, then &Annulla", true, {"command1", "command3"}, {}, false, false, true},
  };
  for (const Case& c : cases) {
    // Slot 2 starts at 99 so that a store shows: a stored February turns it into 0, and a run that
    // stores nothing leaves 99.
    putBalances({{1, 130}, {2, 99}});
    // Comparing bytes is stricter than comparing values: a run that stores nothing must leave the
    // file exactly as it was.
    const QByteArray before = balancesFileBytes();
    setNoPrinterForTests(c.noPrinter);
    // Without an output file the job goes to the default printer, which is what lets the refusal
    // happen.
    if (c.refusingPrinter) setPrinterOutputFileForTests({});
    const PdfFileDialogHandler previous = setPdfFileDialogHandler([&] { return c.pdfFile; });
    if (c.preview)
      modals.expect("ANTEP", [&](Form& preview) {
        const QPointer<Form> guard = &preview;  // a closed window is gone at the next turn of the loop
        // The buttons are pressed in turn while the window lives. After a failed PDF or a refused
        // print the preview is still open, and command3 is needed to close it.
        for (const char* button : c.previewButtons)
          if (!isClosed(guard)) click(preview, button);
      });
    SettlementRequest r = request(VatPeriod::monthly(2));
    r.preview = c.preview;
    const SettlementRunResult run = PrintVatSettlement(r);
    setPdfFileDialogHandler(previous);
    setNoPrinterForTests(false);
    setPrinterOutputFileForTests(printerFile);
    EXPECT_EQ(run.stored, c.stored) << c.what;
    // February's debit is above the minimum, paid: the month carries nothing.
    if (c.stored) EXPECT_EQ(balances(), balancesWith({{1, 130}})) << c.what;
    else EXPECT_EQ(balancesFileBytes(), before) << c.what;
  }
  EXPECT_TRUE(modals.allUsed());
}

TEST_F(SettlementRunTest, CancellingTheProgressOfALongRunPrintsAndStoresNothing) {
  struct Cancelling : ProgressView {
    void setValue(std::int64_t, std::int64_t) override {}
    bool cancelRequested() override { return true; }
  };
  // Every look at the clock finds a second gone: the bar shows at the first line.
  auto clock = std::make_shared<std::chrono::steady_clock::time_point>();
  // The time point is shared, so copies of the function advance one and the same clock.
  const ProgressClock previousClock = setProgressClock([clock] { return *clock += std::chrono::seconds(1); });
  const ProgressViewFactory previousFactory =
      setProgressViewFactory([](const QString&) { return std::make_unique<Cancelling>(); });
  putBalances({{1, 130}});
  const QByteArray before = balancesFileBytes();
  const auto document = lastReportDocument();
  const SettlementRunResult run = PrintVatSettlement(request(VatPeriod::monthly(2)));
  setProgressViewFactory(previousFactory);
  setProgressClock(previousClock);
  EXPECT_TRUE(run.cancelled);
  EXPECT_FALSE(run.settlement);
  // Still the document from before the run, so cancelling created no new one.
  EXPECT_EQ(lastReportDocument(), document);
  EXPECT_EQ(balancesFileBytes(), before);
}

TEST_F(SettlementRunTest, AMissingReceiptsAmountRefusesBeforeReadingAnything) {
  SettlementRequest r = request(VatPeriod::monthly(3));
  r.settings.ventilation = true;
  const SettlementRunResult run = PrintVatSettlement(r);
  EXPECT_TRUE(run.outcome.refused());
  EXPECT_EQ(run.outcome.message, QStringLiteral("Non è stato inserito l'importo"));
  EXPECT_EQ(run.outcome.title, QStringLiteral("Errore"));
  EXPECT_FALSE(run.settlement);
  // One cent is enough to pass: the refusal concerns a missing amount, not a small one.
  r.settings.receiptsAmount = *Currency::fromText(u"0.01");
  EXPECT_TRUE(PrintVatSettlement(r).outcome.done());
}

}  // namespace
}  // namespace zenfo::test
