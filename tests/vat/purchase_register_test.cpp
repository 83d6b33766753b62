// The purchase VAT register composed from the golden book of 2016 and compared with pages
// written by hand, its protocol gaps, and STRIA's definitive state in "regia1".
#include "register_print_outcomes.h"

#include "common/data_file_images.h"
#include "common/printed_period_guards.h"
#include "common/records/company_records.h"
#include "common/records/table.h"
#include "common/ui/report/ANTEP.h"
#include "support/expected_text.h"
#include "vat/purchase_register.h"
#include "vat/register_state.h"
#include "vat/ui/STRIA.h"
#include "common/working_context.h"

namespace zenfo::test {
namespace {

// Checks the purchase register at three depths: whole pages against text files, gap detection on
// journal lines built by hand, and the STRIA window with its stored counter. SetUp loads the VAT
// codes and the purchases and sets the company data, which the page test passes on through
// context. The window tests go from the month's button through the ANTEP preview to the printer,
// then read back the counter. Failures and messages gather in the fixture, so the window test
// clears those it expected before going on.
class PurchaseRegisterTest : public RegisterOutcomeTest {
 protected:
  void SetUp() override {
    RegisterOutcomeTest::SetUp();
    loadTestBook("vat_codes.book");
    loadTestBook("purchases_2016.book");
    workingContext().editCompany().CompanyAddress = "Via Roma 1";
    workingContext().editCompany().CompanyCity = "10100 Torino TO";
    workingContext().editCompany().CompanyVatNumber = "01234567890";
    context = {{"ROSSI SRL", "Via Roma 1", "10100 Torino TO", "01234567890"}, "2016", 65};
  }
  ~PurchaseRegisterTest() override { closeWindows(); }

  // __FILE__ is expanded here so that the expected pages are looked up by this test's own path;
  // inside a shared header it would name the header.
  static QString expected(const QString& name) { return expectedText(__FILE__, name); }
  static QPointer<Form> open() { return openWindow("STRIA", [] { return new STRIA; }, OpenMode::Child); }

  RegisterContext context;
};

PurchaseRegisterSettings purchaseRegisterMonth(int m, int firstNumber = 1) {
  PurchaseRegisterSettings settings;
  settings.month = m;
  settings.firstNumber = firstNumber;
  return settings;
}

TEST_F(PurchaseRegisterTest, GoldenBookPrintsThePagesWrittenByHand) {
  PurchaseRegisterSettings may = purchaseRegisterMonth(5, 8);
  may.sheets = {true, true, 5, "2016"};
  may.blankTopLines = 2;
  PurchaseRegisterSettings marchOnSheets = purchaseRegisterMonth(3);
  marchOnSheets.sheets = {true, false, 12, "2016"};
  marchOnSheets.blankTopLines = 1;
  struct Case {
    const char* file;
    PurchaseRegisterSettings settings;
    int lastNumber;
    std::vector<NumberGap> gaps;
  };
  // The gaps follow the order in which the lines are read: 2 is followed by 5, 5 by 4 and 4 by 6.
  // May has no lines, so its last number stays one below its first: 8 gives 7.
  const Case cases[] = {
      {"purchases_2016_03.txt", purchaseRegisterMonth(3), 7, {{2, 5}, {5, 4}, {4, 6}}},
      {"purchases_2016_05_empty.txt", may, 7, {}},
      {"purchases_2016_03_sheets.txt", marchOnSheets, 7, {{2, 5}, {5, 4}, {4, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PurchaseRegisterRun run = runPurchaseRegister(c.settings, context, {}, {});
    EXPECT_TRUE(run.journalRead);
    EXPECT_EQ(pagesText(run.result.pages), expected(c.file));
    EXPECT_EQ(run.result.lastNumber, c.lastNumber);
    EXPECT_EQ(run.result.gaps, c.gaps);
  }
  EXPECT_TRUE(failures.empty());
}

TEST(PurchaseRegisterGaps, EveryGapAndStepBackNoneAfterALineWithoutProtocol) {
  auto line = [](const QString& protocol) {
    PurchaseJournalRecord r;
    r.Month = "03";
    r.RegistrationDate = "10/03/2016";
    r.ProtocolNumber = protocol;
    if (protocol.isEmpty()) {
      r.OtherAmount = 11;
      r.Causale = "Iva indetraibile";
    } else {
      r.TaxableAmount = 10;
    }
    return r;
  };
  struct Case {
    std::vector<QString> protocols;
    std::vector<NumberGap> gaps;
  };
  // A protocol is compared with the one just before it: 4 to 5 is a step of one, 5 to 8 leaves {5,
  // 8}, and 4 to 3 is reported as a step back. A repeated 3 is no gap. The empty protocol between
  // 5 and 8 breaks the chain, so 8 is not measured against 5.
  const Case cases[] = {
      {{"00004", "00005", "00008"}, {{5, 8}}},
      {{"00004", "00003"}, {{4, 3}}},
      {{"00005", "", "00008"}, {}},
      {{"00003", "00003", "00004"}, {}},
      {{"00009"}, {}},
  };
  const VatCodeSnapshot codes;
  const RegisterContext context{{"ROSSI SRL", "", "", ""}, "2016", 65};
  for (const Case& c : cases) {
    std::vector<PurchaseJournalRecord> lines;
    for (const QString& p : c.protocols) lines.push_back(line(p));
    const PurchaseRegisterResult result =
        composePurchaseRegister(purchaseRegisterMonth(3), context, codes, lines, [](const QString&) { return QString(); });
    EXPECT_EQ(result.gaps, c.gaps) << c.protocols.size();
  }
  EXPECT_EQ(protocolGapMessage({5, 8}), "Salto protocollo dal numero: 5- 8");
}

TEST_F(PurchaseRegisterTest, TheStateIsStoredOnlyWhenThePagesReachedAPrinterAndThenGuardsTheMonth) {
  // Unreadable at opening: 1 and no month.
  ASSERT_EQ(workingContext().table<CounterRecord>().remove(std::string(PurchaseRegisterCounter)), 0);
  // The counter has to be removed before this, because opening the window is what reads it and
  // reports the failure checked below.
  QPointer<Form> w = open();
  EXPECT_EQ(w->text("text2"), "1");
  EXPECT_EQ(w->text("Label2"), "");
  EXPECT_EQ(failures, (std::vector<ReportedFailure>{{isam::NotFound, 5, 4, 835}}));
  failures.clear();

  click(*w, "mese3");
  w->setChecked("Check1", true);
  w->setChecked("Check2", true);
  // The preview opens inside the click on command1, so the reply to it must be queued first.
  // Leaving by command3 prints nothing: the gaps have been told, yet the counter is still missing.
  modals.expect("ANTEP", [](Form& preview) { click(preview, "command3"); });
  click(*w, "command1");
  EXPECT_EQ(readRegisterState(PurchaseRegisterCounter, 0), std::nullopt);
  EXPECT_EQ(messages.prompts(), (QStringList{"Salto protocollo dal numero: 2- 5", "Salto protocollo dal numero: 5- 4",
                                             "Salto protocollo dal numero: 4- 6"}));

  // This time command1 prints from the preview, and the counter takes number 7 and month "03". The
  // window then offers 7 + 1 = 8.
  modals.expect("ANTEP", [](Form& preview) { click(preview, "command1"); });
  click(*w, "command1");
  const std::optional<RegisterState> stored = readRegisterState(PurchaseRegisterCounter, 0);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->lastNumber, 7);
  EXPECT_EQ(stored->month, "03");
  EXPECT_EQ(w->text("Label2"), "Marzo");
  EXPECT_EQ(w->text("text2"), "8");

  // The purchase entry windows' warning reads the state afresh.
  messages.clear();
  // Both dates return true; the difference is the warning, given for 31 March, inside the stored
  // month, and not for 1 April.
  EXPECT_TRUE(CheckPurchaseRegisterPrinted("31/03/2016"));
  EXPECT_EQ(messages.prompts(), QStringList{"Il registro iva acquisti è stato stampato al mese di Marzo"});
  messages.clear();
  EXPECT_TRUE(CheckPurchaseRegisterPrinted("01/04/2016"));
  EXPECT_TRUE(messages.shown().empty());
}

// The last case of the shared table deletes the "ia" journal, so nothing that reads it can follow
// the call.
TEST_F(PurchaseRegisterTest, TheStateIsStoredOnlyWhenThePagesReachedPaperOrAFile) {
  expectStoredOnlyWhenThePagesReachedPaperOrAFile(
      {"STRIA", [] { return new STRIA; }, PurchaseRegisterCounter, "ia", [](Form& w) { click(w, "mese3"); }, {7, "03"}, "Marzo"});
}

} // namespace
} // namespace zenfo::test
