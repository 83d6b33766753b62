// The annual settlement and the alternative settlement window: the year printed as worked out
// by hand and storing nothing, the alternative window giving the pages and the balances of the
// periodic one, and its own states, rules and closing.
#include "settlement_fixture.h"

#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/table.h"
#include "common/records/vat_balance_record.h"
#include "common/ui/report/report_printer.h"
#include "isam/isam.h"
#include "vat/ui/settlement_print.h"
#include "vat/ui/LIQIVA.h"
#include "vat/ui/LIQIVA1.h"
#include "vat/ui/LIQIVAXX.h"
#include "vat/ui/settlement_windows.h"

#include <QFile>
#include <QPointer>

namespace zenfo::test {
namespace {

// Runs the settlement windows and the annual print on the data of "settlement.book", which is
// loaded again for every test once the base fixture is set up.
class AnnualAndAlternativeTest : public SettlementTestBase {
 protected:
  void SetUp() override {
    SettlementTestBase::SetUp();
    loadTestBook("settlement.book");
  }

  static VatBalanceRecord someBalances() {
    VatBalanceRecord record;
    // Slot 1 gets -25, slot 3 gets -5, slot 4 gets 5 and slot 13 gets 95. The values differ, have
    // both signs and are never zero, so a slot that is lost or swapped shows up in a comparison.
    for (int slot = 1; slot <= 13; ++slot) record.slot(slot) = 10.0 * slot - 35;
    return record;
  }
};

TEST_F(AnnualAndAlternativeTest, TheYearPrintsFromTheCreditBroughtInAndStoresNothingWhateverTheOptions) {
  struct Case {
    double brought;
    const char* expected;
  };
  // Slot 13 holds the amount brought in. The expected prints treat a positive amount as a credit
  // and a negative one as a debit.
  for (const Case& c : {Case{300, "settlement_year_credit_brought.txt"}, Case{-50, "settlement_year_debit_brought.txt"}}) {
    VatBalanceRecord record = someBalances();
    record.slot(13) = c.brought;
    putBalances(record);
    SettlementRequest r;
    fillProgramSettings(r.settings);
    PrintAnnualVatSettlement(r);
    EXPECT_EQ(printedLines().join('\n'), expectedPrint(c.expected)) << c.expected;
  }
  // Taken after the last putBalances, so nothing but the runs below could change the bytes.
  const QByteArray before = balancesFileBytes();
  // The number is read as four switches: bits 1, 2 and 4 set rounding, descriptions and heading,
  // and bit 8 picks ventilation or else pro-rata, never both. For example 11 (8+2+1) is
  // ventilation with descriptions and rounding, without the heading.
  for (int options = 0; options < 16; ++options) {
    SettlementRequest r;
    fillProgramSettings(r.settings);
    r.definitive = true;  // no window asks it of the year; the run ignores it all the same
    r.settings.roundToEuro = options & 1;
    r.settings.codeDescriptions = options & 2;
    r.settings.companyHeading = options & 4;
    if (options & 8) {
      r.settings.ventilation = true;
      r.settings.receiptsAmount = Currency::fromWhole(5000);
    } else {
      r.settings.proRata = true;
      r.settings.proRataPercent = 40;
    }
    EXPECT_TRUE(PrintAnnualVatSettlement(r).outcome.done()) << options;
  }
  // Comparing the raw bytes catches a change anywhere in the file, not just in the slots of one
  // record.
  EXPECT_EQ(balancesFileBytes(), before);
  EXPECT_EQ(failures, std::vector<ReportedFailure>{});
}

TEST_F(AnnualAndAlternativeTest, TheAnnualWindowsProRataHidesTheVentilationKeepingItsValues) {
  // The script is registered before the window opens, because it has to act while the modal window
  // is up. The allUsed check at the end proves that it ran; otherwise its expectations would be
  // skipped unnoticed.
  modals.expect("LIQIVA1", [](Form& w) {
    EXPECT_EQ(w.text("Label1"), "Dati riepilogativi iva 2016");
    EXPECT_TRUE(w.isChecked("Check3"));
    click(w, "Check2");
    w.setText("text3", "1.000,00");
    typeText(w, "Text5", "10");
    // Ticking the pro-rata box must untick and disable the ventilation box and hide its two
    // fields.
    click(w, "Check7");
    EXPECT_FALSE(w.isChecked("Check2"));
    EXPECT_FALSE(w.control("Check2")->isEnabled());
    EXPECT_FALSE(w.control("text3")->isVisible());
    EXPECT_FALSE(w.control("Text5")->isVisible());
    click(w, "Check7");
    // The ventilation box was left unticked, so it is ticked again to bring its fields back with
    // what they held.
    click(w, "Check2");
    EXPECT_EQ(w.text("text3"), "1.000,00");
    EXPECT_EQ(w.text("Text5"), "10");
    // With ventilation ticked and no amount, the run is refused with the one prompt checked below,
    // and this window stays open.
    w.setText("text3", QString());
    click(w, "command1");
    EXPECT_FALSE(w.isClosed());
    click(w, "Command2");
  });
  openWindow(LIQIVA1::WindowName, [] { return new LIQIVA1; }, OpenMode::Modal);
  EXPECT_TRUE(modals.allUsed());
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato inserito l'importo"});
}

// The same choices made on either window.
struct Choices {
  const char* what;
  int month;    // 0: quarterly
  int quarter;
  // Called after the period is chosen and before the run is started.
  std::function<void(Form&)> more;
};

TEST_F(AnnualAndAlternativeTest, BothPeriodicWindowsComposeTheSamePagesAndStoreTheSameBalances) {
  // Every case ticks Check1, the definitive run, because the comparison needs balances that are
  // really stored.
  const Choices cases[] = {
      {"February, definitive", 2, 0, [](Form& w) { click(w, "Check1"); }},
      {"second quarter with interest, rounding and descriptions", 0, 2,
       [](Form& w) {
         click(w, "Check5");
         w.setText("text600", "1,50");
         click(w, "Check6");
         click(w, "Check20");
         click(w, "Check4");
         click(w, "Check1");
       }},
      {"March ventilated", 3, 0,
       [](Form& w) {
         click(w, "Check2");
         w.setText("text3", "2.588,00");
         w.setText("Text5", "4");
         w.setText("Text1", "Prima nota");
         click(w, "Check1");
       }},
      {"January with pro-rata", 1, 0,
       [](Form& w) {
         click(w, "Check7");
         w.setText("text900", "50");
         click(w, "Check1");
       }},
  };
  auto run = [&](const QString& window, const Choices& c) {
    // Put back before each run, so that the second window does not start from the balances the
    // first one stored.
    putBalances(someBalances());
    Form* w = window == LIQIVA::WindowName ? openWindow(window, [] { return new LIQIVA; }, OpenMode::Child)
                                           : openWindow(window, [] { return new LIQIVAXX; }, OpenMode::Child);
    // The window may delete itself during the run, and the guard then turns null instead of
    // dangling.
    QPointer<Form> open(w);
    if (c.month) {
      click(*w, "Option1");
      click(*w, QStringLiteral("mese%1").arg(c.month));
    } else {
      click(*w, "Option2");
      click(*w, QStringLiteral("trim%1").arg(c.quarter));
    }
    c.more(*w);
    click(*w, "command1");
    // The alternative window must have closed by itself. The periodic one may still be open and is
    // unloaded here, so that the next run starts with a new window.
    if (window == LIQIVAXX::WindowName) EXPECT_TRUE(isClosed(open)) << c.what;
    else if (open) open->unload();
    processEvents();
    return std::pair{printedLines(), balances()};
  };
  for (const Choices& c : cases) {
    const auto periodic = run(LIQIVA::WindowName, c);
    const auto alternative = run(LIQIVAXX::WindowName, c);
    EXPECT_EQ(alternative.first, periodic.first) << c.what;
    EXPECT_EQ(alternative.second, periodic.second) << c.what;
    // Without this, two windows that stored nothing would agree and the test would pass for no
    // reason.
    EXPECT_NE(periodic.second, someBalances()) << c.what;  // each case does store
  }
}

TEST_F(AnnualAndAlternativeTest, TheAlternativeWindowOpensMonthlyWithTheQuarterFrameOffAndItsPeriodRule) {
  Form& w = *openWindow(LIQIVAXX::WindowName, [] { return new LIQIVAXX; }, OpenMode::Child);
  EXPECT_TRUE(w.isChecked("Option1"));
  // Month 8 lies in the third quarter, so the two preset choices agree even though just the
  // month's frame is enabled.
  EXPECT_TRUE(w.isChecked("mese8"));
  EXPECT_TRUE(w.isChecked("trim3"));
  EXPECT_FALSE(w.control("Frame3")->isEnabled());
  EXPECT_TRUE(w.control("Frame2")->isEnabled());
  EXPECT_EQ(focusedControl(w), "Check1");
  EXPECT_TRUE(w.isChecked("Check4"));
  EXPECT_FALSE(w.control("Check5")->isEnabled());
  EXPECT_FALSE(w.control("text600")->isEnabled());
  EXPECT_EQ(w.text("text600"), "0,00");
  EXPECT_FALSE(w.control("text900")->isEnabled());

  click(w, "Option2");
  EXPECT_TRUE(w.control("Frame3")->isEnabled());
  EXPECT_FALSE(w.control("Frame2")->isEnabled());
  EXPECT_TRUE(w.control("Check5")->isEnabled());
  EXPECT_TRUE(w.control("text600")->isEnabled());  // at once, the box unticked
  click(w, "Check5");
  w.setText("text600", "2,00");
  // Going back to monthly keeps the interest box ticked but disabled, while the rate typed as 2,00
  // returns to 0,00 and its field is disabled.
  click(w, "Option1");
  EXPECT_TRUE(w.isChecked("Check5"));
  EXPECT_FALSE(w.control("Check5")->isEnabled());
  EXPECT_EQ(w.text("text600"), "0,00");
  EXPECT_FALSE(w.control("text600")->isEnabled());
  EXPECT_FALSE(w.control("Frame3")->isEnabled());
}

TEST_F(AnnualAndAlternativeTest, TheAlternativeWindowClosesAfterEveryRun) {
  struct Case {
    const char* what;
    std::function<void(Form&)> choose;
    bool preview;
  };
  // In the refused case ventilation is ticked without an amount. The prompt appears, yet this
  // window closes, whereas LIQIVA1 stays open after the same refusal.
  const Case cases[] = {
      {"printed", [](Form&) {}, false},
      {"previewed", [](Form& w) { click(w, "Check3"); }, true},
      {"refused", [](Form& w) { click(w, "Check2"); }, false},
  };
  for (const Case& c : cases) {
    // Scripted for the preview case alone: an expectation left over from another case would make
    // allUsed fail.
    if (c.preview) modals.expect("ANTEP", [](Form& preview) { click(preview, "command3"); });
    QPointer<Form> w(openWindow(LIQIVAXX::WindowName, [] { return new LIQIVAXX; }, OpenMode::Child));
    c.choose(*w);
    click(*w, "command1");
    processEvents();
    EXPECT_TRUE(isClosed(w)) << c.what;
  }
  EXPECT_TRUE(modals.allUsed());
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato inserito l'importo"});
}

TEST_F(AnnualAndAlternativeTest, TheParameterChoosesWhichWindowTheMenuOpens) {
  registerSettlementWindows();
  // The parameter must equal 1 exactly: 2 shows that not every non-zero value counts, and 0.999
  // that the value is not rounded.
  for (const double value : {1.0, 0.0, 2.0, 0.999}) {
    workingContext().editParameters().AlternativeSettlementWindow = value;
    ASSERT_TRUE(runWindowCommand("e6"));
    const bool alternative = value == 1.0;
    EXPECT_EQ(findWindow(LIQIVAXX::WindowName) != nullptr, alternative) << value;
    EXPECT_EQ(findWindow(LIQIVA::WindowName) != nullptr, !alternative) << value;
    // A window left open would be found by findWindow in the next round and spoil its check.
    closeWindows();
    processEvents();
  }
}

}  // namespace
}  // namespace zenfo::test
