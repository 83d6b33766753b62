// RIEPBENE: a year's depreciation in all, by category and by class, and its print.
#include "assets/depreciation_summary.h"
#include "assets/ui/RIEPBENE.h"
#include "assets_fixture.h"
#include "common/hourglass.h"
#include "support/scoped_handler.h"
#include "support/report_test.h"

#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"

#include <QDir>
#include <QGuiApplication>
#include <QListWidget>

namespace zenfo::test {
namespace {

// Stores four assets whose categories and classes differ in case, so the tests can tell whether
// Macchinari and macchinari, or B and b, end up in one group. For 2016, 20 % of 10,000 gives
// 2,000, 20 % of 1,000.01 gives 200, 30 % of 1,000 gives 300 and 25 % of 2,500 gives 625: 3,125
// together, 2,200 of it booked.
class SummaryTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // 2016: Tornio 2,000.00 booked, Furgone 200.00 (disposed, booked), Scaffale 300.00, Banco 625.00.
    AssetRecord a = putAsset("00001", "Tornio", "10000", "20", {0});
    a.AssetCategory = "Macchinari";
    a.AssetClass = "B";
    AssetRecord b = putAsset("00002", "Furgone", "1000.01", "20", {0});
    b.AssetCategory = "MEZZI";
    b.AssetClass = "A";
    b.DisposedFlag = 1;
    AssetRecord c = putAsset("00003", "Scaffale", "1000", "30");
    c.AssetCategory = "macchinari";
    c.AssetClass = "A";
    AssetRecord d = putAsset("00004", "Banco", "2500", "25");
    d.AssetCategory = "Arredi";
    d.AssetClass = "b";
    WorkSession session;
    session.useShared<AssetRecord>();
    // putAsset stored the records before category, class and disposed flag were set on the copies,
    // so they are written again.
    for (auto& [key, r] : {std::pair{"00001", a}, {"00002", b}, {"00003", c}, {"00004", d}})
      ASSERT_TRUE(rewriteAsset(key, r, AssetChangeSite));
  }
  Form* open() { return openWindow("RIEPBENE", [] { return new RIEPBENE; }, OpenMode::Child); }
  static QStringList listed(Form& w) { return listedLines(w.control<QListWidget>("List1")); }
};

TEST_F(SummaryTest, TheYearInAllByCategoryAndByClass) {
  const QString rule = QString(31, u' ') + QString(14, u'-');
  // Pads the name to 31 places and sets the amount flush right in the next 14; both must fit their
  // widths.
  auto line = [](const QString& name, const QString& amount) {
    return name + QString(31 - name.size(), u' ') + QString(14 - amount.size(), u' ') + amount;
  };
  // Groups ignore case and take their name from the first asset met in description order: Banco,
  // Furgone, Scaffale, Tornio. By class, Banco's 625 and Tornio's 2,000 make 2,625 under "b", and
  // Furgone's 200 with Scaffale's 300 make 500 under "A".
  struct Case {
    const char* option;
    bool onlyBooked;
    QStringList lines;
  } cases[] = {
      {"Option1", false, {line("Totale:", "3.125,00")}},
      {"Option1", true, {line("Totale:", "2.200,00")}},
      // In description order Banco (Arredi) comes first and Scaffale names the group its
      // "macchinari" shares with Tornio's "Macchinari"; with booked rows alone Tornio names it.
      {"Option2", false, {line("Arredi", "625,00"), line("MEZZI", "200,00"), line("macchinari", "2.300,00"), rule,
                          line("Totale", "3.125,00")}},
      {"Option2", true, {line("MEZZI", "200,00"), line("Macchinari", "2.000,00"), rule, line("Totale", "2.200,00")}},
      {"Option3", false, {line("b", "2.625,00"), line("A", "500,00"), rule, line("Totale", "3.125,00")}},
  };
  Form* w = open();
  EXPECT_EQ(w->text("text1"), "2016");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + (c.onlyBooked ? " booked" : ""));
    w->setChecked(c.option, true);
    // One window serves the whole table, so the box is set even when false, or the booked-only
    // choice of the case before would stay.
    w->setChecked("Check1", c.onlyBooked);
    click(*w, "command3");
    EXPECT_EQ(listed(*w), c.lines);
  }
}

TEST_F(SummaryTest, BadYearsEmptyTheListAndPrintNothing) {
  Form* w = open();
  // Fills the list first, so that finding it empty after the first bad year means something.
  click(*w, "command3");
  ASSERT_FALSE(listed(*w).isEmpty());
  for (const char* year : {"1939", "2101", ""}) {
    messages.clear();
    w->setText("text1", year);
    click(*w, "command3");
    EXPECT_TRUE(listed(*w).isEmpty()) << year;
    EXPECT_EQ(messages.beeps(), *year ? 1 : 0) << year;
    EXPECT_TRUE(messages.shown().empty());
  }
  const int jobs = printJobsForTests();
  w->setText("text1", "2101");
  click(*w, "command2");
  EXPECT_EQ(printJobsForTests(), jobs);
  EXPECT_EQ(focusedControl(*w), "text1");
}

TEST_F(SummaryTest, ThePrintCarriesTheYearComputedAndWithoutAPrinterGoesToTemp) {
  setNoPrinterForTests(true);
  Form* w = open();
  click(*w, "command3");
  // Typed after the summary was computed, so the print must still be headed 2016, the year its
  // lines belong to.
  w->setText("text1", "2017");
  click(*w, "command2");
  // Switched back before the first ASSERT, which could leave the test early and pass the setting
  // on to later ones.
  setNoPrinterForTests(false);
  const auto document = lastReportDocument();
  ASSERT_TRUE(document);
  const QStringList lines = document->pageLineTexts().front();
  EXPECT_EQ(lines.mid(0, 3), (QStringList{"Ammortamento anno: 2016", "", listed(*w).front()}));
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].prompt.contains(QDir::toNativeSeparators(noPrinterPdfPath())) ||
              messages.shown()[0].prompt.contains("Temp"));
}

TEST_F(SummaryTest, TheSummaryComposesUnderTheHourglassAndItsPdfHoldsItsLines) {
  const QString printed = folders.dataFile("riepilogo.pdf");
  setPrinterOutputFileForTests(printed);
  Form* w = open();
  QString pointer;
  {
    // Takes the place of the busy-pointer handler for this block and writes + for on, - for off.
    // The print is clicked inside it too, so a second hourglass from the window would lengthen the
    // text.
    const ScopedHandler busy{setBusyPointer, [&](bool on) { pointer += on ? u'+' : u'-'; }};
    click(*w, "command3");
    EXPECT_EQ(pointer, "+-");
    click(*w, "command2");
  }
  EXPECT_EQ(pointer, "+-");  // the print's own hourglass is the printer's
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const QString text = lastDocumentText();
  ASSERT_TRUE(text.startsWith("Ammortamento anno: 2016\n"));
  EXPECT_TRUE(text.contains(listed(*w).front()));
  // The printed file must hold the same text as the document, page by page.
  EXPECT_EQ(pdfPages(printed), asPdfPages(text));
}

} // namespace
} // namespace zenfo::test
