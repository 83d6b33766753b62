// The receipts VAT register composed from the golden book of 2016 and compared with pages written
// by hand, its page breaks, its summary's own page past a count of 50, and STRIC's boxes.
#include "vat_fixture.h"

#include "common/data_file_images.h"
#include "common/ui/report/ANTEP.h"
#include "common/ui/report/report_output.h"
#include "support/expected_text.h"
#include "vat/receipts_register.h"
#include "vat/ui/STRIC.h"

namespace zenfo::test {
namespace {

// Checks the receipts register by composing it directly and by driving the STRIC window. The
// direct tests compare whole pages with text files, then feed a composer line by line to pin down
// where a page closes and what reaches the summary. The window test follows the dependence between
// the boxes, a refused page number and a preview whose text must equal the March file of the
// direct test. It ends by comparing "pr" with its earlier dump, since this register leaves no
// state there.
class ReceiptsRegisterTest : public VatTest {
 protected:
  void SetUp() override {
    VatTest::SetUp();
    loadTestBook("vat_codes.book");
    loadTestBook("receipts_2016.book");
    // These values must stay equal to those in context: the March page file is compared both with
    // a direct run, which gets context, and with the window's preview.
    workingContext().editCompany().CompanyAddress = "Via Roma 1";
    workingContext().editCompany().CompanyCity = "10100 Torino TO";
    workingContext().editCompany().CompanyVatNumber = "01234567890";
    context = {{"ROSSI SRL", "Via Roma 1", "10100 Torino TO", "01234567890"}, "2016", 65};
  }
  ~ReceiptsRegisterTest() override { closeWindows(); }

  static QString expected(const QString& name) { return expectedText(__FILE__, name); }
  static ReceiptsRegisterSettings month(int m) {
    ReceiptsRegisterSettings settings;
    settings.month = m;
    return settings;
  }

  RegisterContext context;
};

TEST_F(ReceiptsRegisterTest, GoldenBookPrintsThePagesWrittenByHand) {
  ReceiptsRegisterSettings mayBare = month(5);
  mayBare.companyHeading = false;
  mayBare.blankTopLines = 3;
  ReceiptsRegisterSettings juneFull = month(6);
  juneFull.sheets = {true, true, 5, "2016"};
  ReceiptsRegisterSettings julyOver = month(7);
  julyOver.sheets = {true, false, 12, "2016"};
  const std::pair<const char*, ReceiptsRegisterSettings> cases[] = {
      {"receipts_2016_03.txt", month(3)},
      {"receipts_2016_05_empty.txt", mayBare},
      // A count of 50 keeps the summary on the page, 51 sends it to the next sheet.
      {"receipts_2016_06_year_sheets.txt", juneFull},
      {"receipts_2016_07_sheets.txt", julyOver},
  };
  for (const auto& [file, settings] : cases) {
    SCOPED_TRACE(file);
    const ReceiptsRegisterRun run = runReceiptsRegister(settings, context, {});
    EXPECT_EQ(pagesText(run.result.pages), expected(file));
  }
  EXPECT_TRUE(failures.empty());
}

// Eight heading lines and a page of ten: the page closes after the third line of the month, and
// a code the table lacks is reported once however many lines carry it.
TEST_F(ReceiptsRegisterTest, ThePageBreaksAfterTheLineThatPassesTheCountAndAnUnknownCodeIsReportedOnce) {
  std::vector<ReceiptsJournalRecord> lines(5);
  for (int i = 0; i < 5; ++i) {
    lines[size_t(i)].Month = "03";
    // The day is padded to two digits, so i = 0 gives "20160301" and i = 4 gives "20160305".
    lines[size_t(i)].RegistrationDateKey = QStringLiteral("201603%1").arg(i + 1, 2, 10, QChar('0'));
    lines[size_t(i)].Description = "Corrispettivo";
    lines[size_t(i)].TaxableAmount = 10;
    // The three "X9" lines come to 30 and must stay out of the summary; the two "22" lines give
    // the 20,00 looked for at the end.
    lines[size_t(i)].VatCode = i < 3 ? "X9" : "22";
  }
  std::array<VatRow, VatCodeRowCount> rows;
  rows[0] = {"22", 22, 0, "Iva 22%"};
  const VatCodeSnapshot codes(rows);
  context.linesPerPage = 10;
  ReceiptsRegisterComposer composer(month(3), context, codes);
  QStringList unknown;
  // The callback is set before the first line is added, or the report of "X9" would be missed.
  composer.onUnknownCode = [&](const QString& code) { unknown << code; };
  composer.start();
  for (const ReceiptsJournalRecord& line : lines) composer.add(line);
  const ReceiptsRegisterResult result = composer.finish();
  EXPECT_EQ(unknown, QStringList{"X9"});
  ASSERT_EQ(result.pages.size(), 2u);
  // Eight heading lines and two journal lines make 10, which still fits; the third makes 11,
  // passes the count and closes the page. With the closing rule the page holds 12 lines, so
  // linesPerPage is a threshold and not the page's greatest size.
  EXPECT_EQ(result.pages[0].size(), 8 + 3 + 1);
  EXPECT_EQ(result.pages[0].last(), macronRule(97));
  // The second page repeats the eight heading lines, so index 8 is its first journal line, the
  // fourth of the month.
  EXPECT_EQ(result.pages[1].mid(0, 8), result.pages[0].mid(0, 8));
  EXPECT_TRUE(result.pages[1][8].startsWith("04/03"));
  // Only the known code's lines reach the summary.
  EXPECT_TRUE(result.pages[1].contains("22" + QString(15, u' ') + "         20,00" + QString(14, u' ') + "         20,00"));
}

TEST_F(ReceiptsRegisterTest, TheWindowsBoxesPreviewAndRefusalStoreNothing) {
  QPointer<Form> w = openWindow("STRIC", [] { return new STRIC; }, OpenMode::Child);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isChecked("Check1"));
  EXPECT_TRUE(w->isChecked("mese5"));
  EXPECT_EQ(w->text("Check5"), "Stampa: 2016/numero");
  click(*w, "Check4");
  click(*w, "Check5");
  // Check1 is ticked at opening, so this click clears it, and with it go the ticks of Check4 and
  // Check5 and the use of text10.
  click(*w, "Check1");
  EXPECT_FALSE(w->isChecked("Check4"));
  EXPECT_FALSE(w->control("Check4")->isEnabled());
  EXPECT_FALSE(w->control("text10")->isEnabled());
  EXPECT_FALSE(w->isChecked("Check5"));
  EXPECT_FALSE(w->control("Check5")->isEnabled());
  // Ticking Check1 again enables Check4 but does not bring back its tick.
  click(*w, "Check1");
  EXPECT_TRUE(w->control("Check4")->isEnabled());
  EXPECT_FALSE(w->isChecked("Check4"));

  const std::vector<std::string> before = dump("pr");
  // With Check4 ticked the starting page number counts, and zero is refused before a preview
  // opens. The same click further down unticks it so that the print can go on.
  click(*w, "Check4");
  click(*w, "command1");
  EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{"Il numero di pagina iniziale non può essere zero", 48, "Errore"}}));
  EXPECT_TRUE(modals.seen().isEmpty());

  click(*w, "Check4");
  click(*w, "mese3");
  w->setChecked("Check2", true);
  QString previewed;
  // The text is copied while the preview is open and compared after the click returns. The cast
  // relies on the form queued under this name being an ANTEP.
  modals.expect("ANTEP", [&](Form& preview) {
    previewed = documentText(*static_cast<ANTEP&>(preview).controller().document());
    click(preview, "command1");
  });
  click(*w, "command1");
  EXPECT_EQ(previewed, expected("receipts_2016_03.txt"));
  // The preview was sent to print by its command1, and still the records of "pr" are the same.
  EXPECT_EQ(dump("pr"), before);
}

} // namespace
} // namespace zenfo::test
