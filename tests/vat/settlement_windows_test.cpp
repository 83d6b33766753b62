// The settlement windows driven by name: their states on opening for a fixed clock date, the
// rules that enable, show and hide, the keypad comma, and what "OK" leaves behind.
#include "settlement_fixture.h"

#include "common/ui/forms/amount_field.h"
#include "common/globals.h"
#include "common/records/vat_balance_record.h"
#include "common/ui/report/report_printer.h"
#include "vat/ui/LIQIVA.h"

#include <QPointer>

namespace zenfo::test {
namespace {

class SettlementWindowTest : public SettlementTestBase {
 protected:
  Form& open() { return *openWindow(LIQIVA::WindowName, [] { return new LIQIVA; }, OpenMode::Child); }

  static bool enabled(Form& w, const char* name) { return w.control(name)->isEnabled(); }
  static bool shown(Form& w, const char* name) { return w.control(name)->isVisible(); }
};

TEST_F(SettlementWindowTest, OpensMonthlyOnTheClocksMonthAndQuarterWithInterestAndProRataOff) {
  Form& w = open();
  EXPECT_TRUE(w.isChecked("Option1"));
  EXPECT_TRUE(w.isChecked("mese8"));
  EXPECT_TRUE(w.isChecked("trim3"));
  EXPECT_TRUE(w.isChecked("Check4"));
  for (const char* box : {"Check1", "Check3", "Check2", "Check5", "Check6", "Check20", "Check7"})
    EXPECT_FALSE(w.isChecked(box)) << box;
  EXPECT_FALSE(enabled(w, "Check5"));
  EXPECT_FALSE(enabled(w, "text600"));
  EXPECT_EQ(w.text("text600"), "0,00");
  EXPECT_FALSE(enabled(w, "text900"));
  EXPECT_EQ(w.text("text900"), "0");
  EXPECT_TRUE(enabled(w, "text40"));
  for (const char* field : {"Label2", "text3", "Label3", "Text4", "Text8"}) EXPECT_FALSE(shown(w, field)) << field;
}

TEST_F(SettlementWindowTest, InterestWaitsForTheQuarterAndItsBoxAndGoesBackToZeroMonthly) {
  Form& w = open();
  Click(w, "Option2");
  EXPECT_TRUE(enabled(w, "Check5"));
  EXPECT_FALSE(enabled(w, "text600"));
  Click(w, "Check5");
  ASSERT_TRUE(enabled(w, "text600"));
  w.setText("text600", QString());  // as the operator selecting the shown 0,00
  TypeText(w, "text600", "1,5");
  LeaveField(w, "text600");
  EXPECT_EQ(w.text("text600"), "1,50");
  Click(w, "Option1");
  EXPECT_FALSE(w.isChecked("Check5"));
  EXPECT_FALSE(enabled(w, "Check5"));
  EXPECT_FALSE(enabled(w, "text600"));
  EXPECT_EQ(w.text("text600"), "0,00");
}

TEST_F(SettlementWindowTest, VentilationFieldsHideWithoutLosingWhatWasTypedAndProRataExcludesThem) {
  Form& w = open();
  Click(w, "Check2");
  for (const char* field : {"Label2", "text3", "Label3", "Text4", "Text8"}) EXPECT_TRUE(shown(w, field)) << field;
  TypeText(w, "text3", "-1234");  // the amount takes no sign
  PressKeypadDecimal(w, "text3");
  TypeText(w, "text3", "5");
  LeaveField(w, "text3");
  EXPECT_EQ(w.text("text3"), "1.234,50");
  TypeText(w, "Text4", "22");
  Click(w, "Check7");
  EXPECT_FALSE(w.isChecked("Check2"));
  EXPECT_FALSE(enabled(w, "Check2"));
  EXPECT_FALSE(shown(w, "text3"));
  EXPECT_TRUE(enabled(w, "text900"));
  TypeText(w, "text900", "80");
  Click(w, "Check7");
  EXPECT_EQ(w.text("text900"), "0");
  EXPECT_TRUE(enabled(w, "Check2"));
  EXPECT_FALSE(w.isChecked("Check2"));
  Click(w, "Check2");
  EXPECT_EQ(w.text("text3"), "1.234,50");
  EXPECT_EQ(w.text("Text4"), "22");
}

TEST_F(SettlementWindowTest, OkPrintsAndLeavesTheWindowOpenWithItsChoicesAlsoAfterARefusal) {
  Form& w = open();
  QPointer<Form> window(&w);
  const auto before = lastReportDocument();
  Click(w, "Check2");
  Click(w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato inserito l'importo"});
  EXPECT_EQ(lastReportDocument(), before);
  ASSERT_FALSE(IsClosed(window));
  Click(w, "Check2");
  Click(w, "mese2");
  Click(w, "Check1");
  TypeText(w, "Text1", "Nota");
  Click(w, "command1");
  ASSERT_FALSE(IsClosed(window));
  ASSERT_NE(lastReportDocument(), before);
  EXPECT_TRUE(lastReportDocument()->pageLineTexts().first().contains(
      QString(28, u' ') + "LIQUIDAZIONE IVA  Mese: Febbraio  Anno: 2016"));
  EXPECT_TRUE(w.isChecked("mese2"));
  EXPECT_TRUE(w.isChecked("Check1"));
  EXPECT_EQ(w.text("Text1"), "Nota");
}

}  // namespace
}  // namespace zenfo::test
