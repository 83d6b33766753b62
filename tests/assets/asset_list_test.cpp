// The asset list as ELENBENE prints it: filters, disposed assets, notes and page breaks.
#include "assets/asset_file.h"
#include "assets/asset_prints.h"
#include "assets/ui/ELENBENE.h"
#include "assets_fixture.h"
#include "support/report_test.h"

#include "common/ui/report/report_document.h"
#include "common/ui/report/report_output.h"
#include "common/ui/report/report_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zenfo::test {
namespace {

// Prints the asset list through the ELENBENE window and compares its text with expected files, for
// several filter settings and page lengths. SetUp stores four assets whose categories, notes and
// disposal differ just enough to tell the filters apart, and sends the printer's output to a file.
// Two tests go below the window, to the line formatter and to the ordering of the assets. The last
// one saves the preview as a PDF and compares its pages with the text shown.
class AssetListTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // The company data is emptied before the name is set, so no other detail left by the base
    // fixture can reach the printed text.
    workingContext().editCompany() = {};
    workingContext().editCompany().CompanyName = "ROSSI SRL";
    setPrinterOutputFileForTests(folders.dataFile("stampante.pdf"));
    AssetRecord a = putAsset("00001", "Tornio a controllo numerico & co", "10000", "20", {0, 1, 4});
    a.AssetCategory = "Impianti";
    a.AssetNote = "  reparto 2";
    // 20% of 1000.01 is 200.002, which is no whole number of cents, so this asset brings rounding
    // into the list.
    AssetRecord b = putAsset("00002", "Furgone", "1000.01", "20", {0});
    b.AssetCategory = "IMPIANTI";
    b.DisposedFlag = 1;
    AssetRecord c = putAsset("00003", "Scaffale", "1000", "30");
    c.AssetCategory = "Impianti ";
    // A note of blanks only, beside one with leading blanks and one plain, covers the ways a note
    // can be filled.
    c.AssetNote = "   ";
    AssetRecord d = putAsset("00004", "Banco", "2500", "25", {3});
    d.AssetNote = "magazzino";
    WorkSession session;
    session.useShared<AssetRecord>();
    // The edits above touched copies in memory; this rewrite is what puts categories, notes and
    // the disposed flag in the file.
    for (auto& [key, r] : {std::pair{"00001", a}, {"00002", b}, {"00003", c}, {"00004", d}})
      ASSERT_TRUE(rewriteAsset(key, r, AssetChangeSite));
  }
  Form* open() { return openWindow("ELENBENE", [] { return new ELENBENE; }, OpenMode::Child); }
};

TEST_F(AssetListTest, ListsAsPrinted) {
  // One window serves all the cases in turn and keeps its settings between prints, so a case must
  // also reset what an earlier one set.
  Form* w = open();
  struct Case {
    const char* expected;
    int linesPerPage;
    std::function<void(Form&)> set;
  } cases[] = {
      {"list_plain.txt", 65, [](Form&) {}},
      {"list_disposed_notes.txt", 65,
       [](Form& f) {
         f.setChecked("Check2", true);
         f.setChecked("Check4", true);
       }},
      // "Impianti" and "IMPIANTI", not "Impianti " with its blank.
      {"list_category.txt", 65,
       [](Form& f) {
         f.setText("text2", "impianti");
         f.setChecked("Check2", false);
         f.setChecked("Check4", false);
       }},
      // Five header lines and two more: the break comes after an asset's note, never before it.
      {"list_pages.txt", 7,
       [](Form& f) {
         f.setText("text2", "");
         f.setChecked("Check2", true);
         f.setChecked("Check4", true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    LinesPerPage = c.linesPerPage;
    c.set(*w);
    click(*w, "command1");
    EXPECT_EQ(lastDocumentText(), expectedAssetText(c.expected));
  }
}

TEST(AssetListLines, AmountsAreNeverCut) {
  AssetFigures big{Currency::fromWhole(123456789012LL), Currency::fromWhole(1), Currency::fromWhole(123456789011LL)};
  const QString line = listAssetLine("Diga", big, false);
  EXPECT_TRUE(line.contains("123.456.789.012,00"));
  EXPECT_TRUE(line.endsWith("123.456.789.011,00"));
  // The description is cut from 35 characters to 30. The first amount takes 14 positions (10
  // blanks and "0,00"), the other two 16 each. The large amounts above are 18 characters long, so
  // they overflow their columns and must still come out whole.
  EXPECT_EQ(listAssetLine(QString(35, u'x'), AssetFigures{}, true),
            QString(30, u'x') + QString(10, u' ') + "0,00" + QString(12, u' ') + "0,00" + QString(12, u' ') +
                "0,00 dismesso");
}

TEST_F(AssetListTest, AssetsComeAsAReaderOrdersNames) {
  // A lower-case initial and an accented one: in plain character order both would follow the
  // capitals, whereas here "auto" comes first and "È" falls between "Banco" and "Furgone".
  putAsset("00005", "auto aziendale", "100", "20");
  putAsset("00006", "Èlettroutensili", "100", "20");
  WorkSession session;
  ASSERT_TRUE(session.useShared<AssetRecord>());
  const std::optional<std::vector<AssetRecord>> assets = assetsInOrder();
  ASSERT_TRUE(assets);
  QStringList descriptions;
  for (const AssetRecord& asset : *assets) descriptions << asset.AssetDescription;
  EXPECT_EQ(descriptions, (QStringList{"auto aziendale", "Banco", "Èlettroutensili", "Furgone", "Scaffale",
                                       "Tornio a controllo numerico & co"}));
}

TEST_F(AssetListTest, CreaPdfFromThePreviewKeepsTheList) {
  Form* w = open();
  w->setChecked("Check1", true);
  const QString pdf = folders.dataFile("elenco.pdf");
  const QString shown = printSavingPreviewAsPdf(pdf, [&] { click(*w, "command1"); });
  // The preview must show the same text as the plain printed list, so one expected file serves
  // both ways of output.
  EXPECT_EQ(shown, expectedAssetText("list_plain.txt"));
  EXPECT_EQ(pdfPages(pdf), asPdfPages(shown));
}

} // namespace
} // namespace zenfo::test
