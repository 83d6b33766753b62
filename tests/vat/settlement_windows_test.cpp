// The settlement windows driven by name: their states on opening for a fixed clock date, the
// rules that enable, show and hide, the keypad comma, what "OK" leaves behind, and the edit
// pop-up and the hourglass of every VAT settlement window.
#include "common/data_file_access.h"
#include "settlement_fixture.h"

#include "common/archive_errors.h"
#include "common/hourglass.h"
#include "common/ui/forms/amount_field.h"
#include "common/globals.h"
#include "common/records/vat_balance_record.h"
#include "common/ui/report/report_printer.h"
#include "support/scoped_handler.h"
#include "vat/ui/LIQIVA.h"
#include "vat/ui/LIQIVA1.h"
#include "vat/ui/LIQIVAXX.h"
#include "vat/ui/REGCRED.h"
#include "vat/ui/VIVA.h"
#include "vat/ui/varsi.h"
#include "common/working_context.h"

#include <QMenu>
#include <QPointer>

namespace zenfo::test {
namespace {

class SettlementWindowTest : public SettlementTestBase {
 protected:
  Form& open() { return *openWindow(LIQIVA::WindowName, [] { return new LIQIVA; }, OpenMode::Child); }

  static bool enabled(Form& w, const char* name) { return w.control(name)->isEnabled(); }
  static bool shown(Form& w, const char* name) { return w.control(name)->isVisible(); }
};

// August gives month 8 and quarter (8 - 1) / 3 + 1 = 3, and both are preselected although only the
// monthly option is on. Switching to quarters therefore starts from the clock's quarter.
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

// Two switches stand before the rate: Option2 enables Check5, and Check5 enables text600. Going
// back to Option1 undoes both and resets the rate, so a rate typed for a quarter cannot stay
// behind in a monthly run.
TEST_F(SettlementWindowTest, InterestWaitsForTheQuarterAndItsBoxAndGoesBackToZeroMonthly) {
  Form& w = open();
  click(w, "Option2");
  EXPECT_TRUE(enabled(w, "Check5"));
  EXPECT_FALSE(enabled(w, "text600"));
  click(w, "Check5");
  ASSERT_TRUE(enabled(w, "text600"));
  w.setText("text600", QString());  // as the operator selecting the shown 0,00
  typeText(w, "text600", "1,5");
  leaveField(w, "text600");
  EXPECT_EQ(w.text("text600"), "1,50");
  click(w, "Option1");
  EXPECT_FALSE(w.isChecked("Check5"));
  EXPECT_FALSE(enabled(w, "Check5"));
  EXPECT_FALSE(enabled(w, "text600"));
  EXPECT_EQ(w.text("text600"), "0,00");
}

// Ticking Check7 unticks and disables Check2 and hides its fields. Unticking it enables Check2
// again without ticking it, and puts the percentage back to 0. The hidden fields keep their text,
// which the last two checks read once Check2 is ticked again.
TEST_F(SettlementWindowTest, VentilationFieldsHideWithoutLosingWhatWasTypedAndProRataExcludesThem) {
  Form& w = open();
  click(w, "Check2");
  for (const char* field : {"Label2", "text3", "Label3", "Text4", "Text8"}) EXPECT_TRUE(shown(w, field)) << field;
  typeText(w, "text3", "-1234");  // the amount takes no sign
  // The keypad's decimal key enters a comma, so the field holds 1234,5 and leaving it formats that
  // as 1.234,50.
  pressKeypadDecimal(w, "text3");
  typeText(w, "text3", "5");
  leaveField(w, "text3");
  EXPECT_EQ(w.text("text3"), "1.234,50");
  typeText(w, "Text4", "22");
  click(w, "Check7");
  EXPECT_FALSE(w.isChecked("Check2"));
  EXPECT_FALSE(enabled(w, "Check2"));
  EXPECT_FALSE(shown(w, "text3"));
  EXPECT_TRUE(enabled(w, "text900"));
  typeText(w, "text900", "80");
  click(w, "Check7");
  EXPECT_EQ(w.text("text900"), "0");
  EXPECT_TRUE(enabled(w, "Check2"));
  EXPECT_FALSE(w.isChecked("Check2"));
  click(w, "Check2");
  EXPECT_EQ(w.text("text3"), "1.234,50");
  EXPECT_EQ(w.text("Text4"), "22");
}

TEST_F(SettlementWindowTest, OkPrintsAndLeavesTheWindowOpenWithItsChoicesAlsoAfterARefusal) {
  Form& w = open();
  QPointer<Form> window(&w);
  const auto before = lastReportDocument();
  // With Check2 ticked and no amount typed the run is refused. The last report document must still
  // be the same one, which shows that nothing was printed.
  click(w, "Check2");
  click(w, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"Non è stato inserito l'importo"});
  EXPECT_EQ(lastReportDocument(), before);
  ASSERT_FALSE(isClosed(window));
  // Unticking Check2 lifts the refusal, so the same window can go on to print February.
  click(w, "Check2");
  click(w, "mese2");
  click(w, "Check1");
  typeText(w, "Text1", "Nota");
  click(w, "command1");
  ASSERT_FALSE(isClosed(window));
  ASSERT_NE(lastReportDocument(), before);
  EXPECT_TRUE(lastReportDocument()->pageLineTexts().first().contains(
      QString(28, u' ') + "LIQUIDAZIONE IVA  Mese: Febbraio  Anno: 2016"));
  EXPECT_TRUE(w.isChecked("mese2"));
  EXPECT_TRUE(w.isChecked("Check1"));
  EXPECT_EQ(w.text("Text1"), "Nota");
}

TEST_F(SettlementWindowTest, TextFieldsShowTheEditPopUpAndRunsReadUnderTheHourglass) {
  struct Case {
    const char* window;
    FormFactory make;
    OpenMode mode;
    QStringList disabledAtOpening;          // grey: no pop-up until enabled
    std::function<void(Form&)> showFields;  // puts the fields on screen and enabled, as the operator would
    QStringList popUp;
    QStringList noPopUp;
    const char* previewBox;  // nullptr: the run prints nothing
    bool runs;               // "OK" works through the files under the hourglass
  };
  const QStringList editPopUp = {"Taglia", "Copia", "Incolla", "", "Seleziona tutto"};
  const QStringList codes = {"Text4", "Text5", "Text6", "Text7", "Text8"};
  // REGCRED and varsi have runs set to false, so "OK" is not clicked there and just their pop-ups
  // are checked.
  const Case cases[] = {
      {LIQIVA::WindowName, [] { return new LIQIVA; }, OpenMode::Child, {"text600"},
       [](Form& w) {
         click(w, "Check2");
         w.setText("text3", "1.000,00");
         click(w, "Option2");
         click(w, "Check5");
       },
       {"Text1", "Text2", "text3", "text600"}, codes + QStringList{"text40"}, "Check3", true},
      {LIQIVAXX::WindowName, [] { return new LIQIVAXX; }, OpenMode::Child, {"text600"},
       [](Form& w) {
         click(w, "Check2");
         w.setText("text3", "1.000,00");
         click(w, "Option2");
       },
       {"Text1", "Text2", "text3", "text600"}, codes + QStringList{"text40"}, "Check3", true},
      {LIQIVA1::WindowName, [] { return new LIQIVA1; }, OpenMode::Modal, {},
       [](Form& w) {
         click(w, "Check2");
         w.setText("text3", "1.000,00");
       },
       {"text3"}, codes, "Check1", true},
      {VIVA::WindowName, [] { return new VIVA; }, OpenMode::Child, {}, [](Form&) {}, {}, {}, nullptr, true},
      {REGCRED::WindowName, [] { return new REGCRED; }, OpenMode::Child, {}, [](Form&) {}, {"text1"}, {}, nullptr, false},
      {varsi::WindowName, [] { return new varsi; }, OpenMode::Modal, {}, [](Form&) {}, {"TEXT1"}, {}, nullptr, false},
  };

  // Every run reports the balances read, so each report comes while the run is at work.
  OpenVatBalanceFile();
  // Removing record "1" makes each run's read of the balances report an error. The reporter below
  // uses that as a probe: it is called in the middle of the work and notes whether the hourglass
  // was up at that moment.
  ASSERT_EQ(workingContext().table<VatBalanceRecord>().remove("1"), 0);
  CloseVatBalanceFile();
  int busy = 0;
  // The counter goes up and down with the pointer, so nested calls add up, and a run that leaves
  // the hourglass on ends above 0.
  const ScopedHandler pointer{setBusyPointer, [&](bool on) { busy += on ? 1 : -1; }};
  int readsUnderHourglass = 0;
  int readsWithoutIt = 0;
  const ScopedHandler reporter{setArchiveErrorReporter, [&](isam::Status, int16_t, int16_t, int16_t) {
                                 ++(busy > 0 ? readsUnderHourglass : readsWithoutIt);
                               }};

  for (const Case& c : cases) {
    // The steps depend on each other. Check7 is clicked twice so that it is off again before
    // showFields ticks Check2, which pro-rata disables. An open pop-up is closed before the next
    // field is clicked. The QPointer tells at the end whether the window has closed by itself,
    // since it must not be unloaded a second time.
    auto check = [&](Form& w) {
      QPointer<Form> window(&w);
      for (const QString& field : c.disabledAtOpening) {
        rightClick(w, field);
        EXPECT_EQ(openPopup(), nullptr) << c.window << ' ' << field.toStdString();
      }
      // The pro-rata percentage has none even once its box enables it.
      if (w.has("text900")) {
        click(w, "Check7");
        EXPECT_TRUE(w.control("text900")->isEnabled()) << c.window;
        rightClick(w, "text900");
        EXPECT_EQ(openPopup(), nullptr) << c.window << " text900";
        if (QMenu* menu = openPopup()) menu->close();
        click(w, "Check7");
      }
      c.showFields(w);
      for (const QString& field : c.popUp) {
        rightClick(w, field);
        EXPECT_EQ(popupCaptions(), editPopUp) << c.window << ' ' << field.toStdString();
        EXPECT_EQ(focusedControl(w), field) << c.window;  // the edit commands act on the field clicked
        if (QMenu* menu = openPopup()) menu->close();
      }
      for (const QString& field : c.noPopUp) {
        rightClick(w, field);
        EXPECT_EQ(openPopup(), nullptr) << c.window << ' ' << field.toStdString();
      }
      if (c.runs) {
        // Starts at -1 so that a preview that never opens fails the comparison with 0 below.
        int busyAtPreview = -1;
        if (c.previewBox) {
          click(w, c.previewBox);
          // The reaction to the preview has to be registered before "OK" is clicked, because the
          // preview opens during that click.
          modals.expect("ANTEP", [&](Form& preview) {
            busyAtPreview = busy;
            click(preview, "command3");
          });
        }
        // Cleared just before the click, so that the reads counted are those of this run and not
        // of an earlier window's.
        readsUnderHourglass = readsWithoutIt = 0;
        click(w, "command1");
        EXPECT_GT(readsUnderHourglass, 0) << c.window;
        EXPECT_EQ(readsWithoutIt, 0) << c.window;
        if (c.previewBox) {
          EXPECT_EQ(busyAtPreview, 0) << c.window;  // the operator pages with the arrow
        }
        EXPECT_EQ(busy, 0) << c.window;
      }
      if (!isClosed(window)) w.unload();
      processEvents();
    };
    // A modal window keeps openWindow from returning until it closes, so its checks are registered
    // first and run from inside. A child window is returned at once and checked directly.
    if (c.mode == OpenMode::Modal) {
      modals.expect(c.window, check);
      openWindow(c.window, c.make, c.mode);
    } else {
      check(*openWindow(c.window, c.make, c.mode));
    }
    EXPECT_TRUE(modals.allUsed()) << c.window;
  }
  EXPECT_TRUE(messages.prompts().isEmpty());
}

}  // namespace
}  // namespace zenfo::test
