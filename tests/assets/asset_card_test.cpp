// The asset cards: the figures of an asset, the card's lines, and STABENE's modes and boxes.
#include "assets/asset_prints.h"
#include "assets/ui/STABENE.h"
#include "assets_fixture.h"
#include "support/report_test.h"

#include "common/numbers.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"

#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>
#include <QDir>

namespace zenfo::test {
namespace {

// Checks what an asset card shows, first through the plain functions for figures and lines, then
// through the STABENE window. The fixture fixes the company heading and sends printing to a PDF
// file, smallRegister stores three assets, and the window tests set controls, click command1 and
// read the text of the last report document. Cases that share one window also share what earlier
// cases left in its controls. A literal given to money has to parse, because the parsed result is
// dereferenced at once.
Currency money(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

class AssetCardTest : public AssetsTest {
 protected:
  // The company is reset as a whole before its fields are set, so nothing but these four values
  // can reach the heading from here.
  void SetUp() override {
    AssetsTest::SetUp();
    workingContext().editCompany() = {};
    workingContext().editCompany().CompanyName = "ROSSI SRL";
    workingContext().editCompany().CompanyAddress = "Via Roma 1";
    workingContext().editCompany().CompanyCity = "20100 Milano";
    workingContext().editCompany().CompanyVatNumber = "01234567890";
    setPrinterOutputFileForTests(folders.dataFile("stampante.pdf"));
  }
  Form* open() { return openWindow("STABENE", [] { return new STABENE; }, OpenMode::Child); }

  // Two categories and classes, years booked, a disposal, a manual plan and row notes.
  void smallRegister() {
    // putAsset stores the asset and hands back a record. The fields set below change only these
    // copies, and the register sees them when rewriteAsset stores all three in one session.
    AssetRecord a = putAsset("00001", "Tornio", "10000", "20", {0, 1});
    a.AssetCategory = "Macchinari";
    a.AssetClass = "B";
    a.PurchaseDocument = "Fatt. 12";
    a.AssetNote = "reparto 2";
    a.RowNote[1] = "revisione";
    AssetRecord b = putAsset("00002", "Furgone", "1000.01", "20", {0});
    // Assets 00002 and 00003 carry the same category in different letter case, and the print by
    // category asks for it in a third spelling, "automezzi".
    b.AssetCategory = "AUTOMEZZI";
    b.AssetClass = "A";
    b.DisposedFlag = 1;
    b.DisposalDate = "30/06/2017";
    b.DisposalNote = "venduto";
    AssetRecord c = putAsset("00003", "Scaffale", "1000", "30");
    c.AssetCategory = "Automezzi";
    c.AssetClass = "A";
    c.ManualPlanFlag = 1;
    WorkSession session;
    session.useShared<AssetRecord>();
    for (auto& [key, r] : {std::pair{"00001", a}, {"00002", b}, {"00003", c}})
      ASSERT_TRUE(rewriteAsset(key, r, AssetChangeSite));
  }
};

TEST(AssetFigures, BookedTotalsAndResidualsOfPlannedAssets) {
  // 1000 at 30 % makes rows of 300, 300 and 400, so booking rows 0 and 2 gives 700 and leaves 300.
  // At 15 % the seventh row holds the last 100, so booking that one alone leaves 900.
  struct Case {
    const char* amount;
    const char* percent;
    std::vector<int> booked;
    const char* bookedTotal;
    const char* residual;
  } cases[] = {
      {"10000", "20", {0, 1}, "4000", "6000"},
      {"1000.01", "20", {4}, "200.01", "800"}, // the last row took the cent over
      {"1000", "30", {0, 2}, "700", "300"},
      {"1000", "15", {6}, "100", "900"},
      {"1000", "100", {0}, "1000", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " at " + c.percent);
    const Currency amount = money(c.amount);
    PlanGridArray plan =
        BuildDepreciationPlan({amount, {}, amount, money(c.percent), "01/01/2016", false}).plan;
    // Rows are marked after the plan is built, so booking cannot influence its amounts.
    // assetFigures reads a record, hence the copy into one below.
    for (int i : c.booked) plan.row(i).booked = true;
    AssetRecord r;
    plan.intoRecord(r);
    const AssetFigures f = assetFigures(r);
    EXPECT_EQ(f.planTotal, amount);
    EXPECT_EQ(f.bookedTotal, money(c.bookedTotal));
    EXPECT_EQ(f.residual, money(c.residual));
  }
}

TEST(AssetFigures, TheCardsResidualDropsLessThanSixTenthsOfACent) {
  // 666.6659 lies 0.0059 above the cent and prints 666,66; 666.666 lies 0.006 above it and goes up
  // to 666,67. Rounding to the nearest cent would already lift 666.665 01 and so fail the 666.6659
  // case.
  const struct {
    const char* residual;
    const char* printed;
  } cases[] = {{"666.664", "666,66"}, {"666.665", "666,66"}, {"666.6659", "666,66"},
               {"666.666", "666,67"}, {"666.6699", "666,67"}, {"666.67", "666,67"}};
  for (const auto& c : cases)
    EXPECT_EQ(formatNumber(cardResidual(money(c.residual)), AmountPattern), c.printed) << c.residual;
}

TEST(AssetFigures, TitlesAreCentredHalvesToTheEvenCount) {
  // The title is 28 characters and the description.
  const struct {
    int titleLength;
    // These counts fit a width of 96: (96 - 35) / 2 is 30.5 and goes to 30, 29.5 goes up to 30,
    // 28.5 goes down to 28. A title of 96 characters or more gets no blanks.
    int blanks;
  } cases[] = {{35, 30}, {36, 30}, {37, 30}, {39, 28}, {95, 0}, {96, 0}, {100, 0}};
  for (const auto& c : cases) {
    const QString line = cardTitleLine(QString(c.titleLength - 28, u'x'));
    EXPECT_EQ(line.size() - c.titleLength, c.blanks) << c.titleLength;
  }
  // The number ends at column 94 in both forms: 9 + 83 + 2 characters without the year, 9 + 79 + 6
  // with it. A name of 95 characters leaves no room for that, and a single blank then parts it
  // from the number.
  EXPECT_EQ(cardCompanyLine("ROSSI SRL", {true, false, 5, "2015"}), "ROSSI SRL" + QString(83, u' ') + " 5");
  EXPECT_EQ(cardCompanyLine("ROSSI SRL", {true, true, 5, "2015"}), "ROSSI SRL" + QString(79, u' ') + "2015/5");
  EXPECT_EQ(cardCompanyLine(QString(95, u'N'), {true, true, 12, "2015"}), QString(95, u'N') + " 2015/12");
}

TEST_F(AssetCardTest, CardsAsPrinted) {
  smallRegister();
  // One window serves all the cases, so texts and boxes set by a case are still there for the next
  // one; reordering the cases can change what is printed.
  Form* w = open();
  struct Case {
    const char* expected;
    std::function<void(Form&)> set;
  } cases[] = {
      {"card_single.txt",
       [](Form& f) {
         f.setChecked("Check40", true);
         f.setText("text17", "Tornio");
       }},
      {"cards_by_category.txt",
       [](Form& f) {
         f.setChecked("Option2", true);
         f.setText("text2", "automezzi");
         f.setText("text3", "a");
       }},
      {"cards_all_numbered.txt",
       [](Form& f) {
         f.setChecked("Option3", true);
         f.setChecked("Check4", true);
         f.setText("text10", "5");
       }},
      {"cards_all_year_number.txt",
       [](Form& f) {
         f.setChecked("Option3", true);
         f.setChecked("Check4", true);
         f.setChecked("Check5", true);
         f.setText("text10", "5");
       }},
      {"cards_all_short_heading.txt",
       [](Form& f) {
         f.setChecked("Option3", true);
         f.setChecked("Check3", false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    c.set(*w);
    click(*w, "command1");
    EXPECT_EQ(lastDocumentText(), expectedAssetText(c.expected));
  }
}

TEST_F(AssetCardTest, BoxesFollowTheModeAndTheHeading) {
  Form* w = open();
  // The clicks add up, each row being the state after all the clicks so far. Unticking Check3 also
  // unticks the numbering, and ticking it again only enables Check4. Option3 keeps a ticked
  // numbering while Option2 drops it.
  struct Case {
    const char* click;
    bool numberingEnabled, numberingTicked, yearEnabled;
  } cases[] = {
      {"Check4", true, true, true},   {"Option3", true, true, true}, {"Check3", false, false, false},
      {"Check3", true, false, false}, {"Check4", true, true, true},  {"Option2", true, false, false},
      {"Option1", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    click(*w, c.click);
    EXPECT_EQ(w->control("Check4")->isEnabled(), c.numberingEnabled);
    EXPECT_EQ(w->isChecked("Check4"), c.numberingTicked);
    EXPECT_EQ(w->control("Check5")->isEnabled(), c.yearEnabled);
    // The start number can be typed only while numbering is ticked, so one expected value serves
    // both checks.
    EXPECT_EQ(w->control("text10")->isEnabled(), c.numberingTicked);
  }
  EXPECT_EQ(w->text("Check5"), "Stampa: 2016/numero");
}

TEST_F(AssetCardTest, NothingPrintsForAZeroStartOrAnUnknownAsset) {
  putAsset("00001", "Tornio", "1000", "20");
  Form* w = open();
  // Taken before the clicks and compared at the end, so jobs printed by earlier tests do not
  // matter.
  const int jobs = printJobsForTests();
  for (const char* option : {"Option1", "Option2", "Option3"}) {
    messages.clear();
    click(*w, option);
    // Choosing Option2 unticks the numbering, so it is ticked after the option; otherwise the zero
    // would not be looked at.
    w->setChecked("Check4", true);
    w->setText("text10", "0");
    click(*w, "command1");
    EXPECT_EQ(messages.shown(),
              (std::vector<ShownMessage>{{"Il numero di pagina iniziale non può essere zero", 48, "Errore"}}));
  }
  click(*w, "Option1");
  w->setText("text10", "0"); // unticked, the 0 is not looked at
  messages.clear();
  w->setText("text17", "");
  click(*w, "command1");
  w->setText("text17", "Fresa");
  click(*w, "command1");
  // The empty description and the unknown "Fresa" together make a single beep.
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(printJobsForTests(), jobs);
}

TEST_F(AssetCardTest, CreaPdfFromThePreviewKeepsTheCards) {
  smallRegister();
  Form* w = open();
  click(*w, "Option3");
  w->setChecked("Check3", false);
  w->setChecked("Check1", true);
  const QString pdf = folders.dataFile("schede.pdf");
  // The print is started inside the helper, which gives back the text the preview showed; the
  // saved PDF must hold that same text page by page.
  const QString shown = printSavingPreviewAsPdf(pdf, [&] { click(*w, "command1"); });
  for (const char* asset : {"Furgone", "Scaffale", "Tornio"})
    EXPECT_TRUE(shown.contains(QStringLiteral("SCHEDA BENE AMMORTIZZABILE: ") + asset)) << asset;
  EXPECT_EQ(pdfPages(pdf), asPdfPages(shown));
}

TEST_F(AssetCardTest, AWalkWithNothingToPrintEndsAnEmptyDocument) {
  smallRegister();
  Form* w = open();
  // The second case empties the register, so it has to stay last.
  struct Case {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"a category nobody has", [&] {
         click(*w, "Option2");
         w->setText("text2", "Nessuna");
       }},
      {"every card of an empty register", [&] {
         {
           // The inner block ends the session before the window is used again.
           WorkSession session;
           session.useShared<AssetRecord>();
           for (const char* key : {"00001", "00002", "00003"}) ASSERT_TRUE(removeAssetRecord(key));
         }
         click(*w, "Option3");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    // Compared by identity after the click: without it, the empty text could be that of the
    // previous case's document.
    const auto before = lastReportDocument();
    click(*w, "command1");
    ASSERT_NE(lastReportDocument(), before);
    EXPECT_EQ(lastDocumentText().trimmed(), "");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the hourglass of the print is put back
    EXPECT_TRUE(messages.shown().empty());
  }
}

} // namespace
} // namespace zenfo::test
