// Date fields: the working year on entering, the default when left untouched, a bad date
// refused with its message and the focus kept, and no loop when the message box takes the focus.
#include "REGMOV.h"

#include "common/ui/MESSAGG.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/windows.h"
#include "common/globals.h"
#include "support/gui_test.h"

#include <QLineEdit>
#include <QPointer>

namespace zenfo::test {
namespace {

class DateFieldTest : public GuiTest {
 protected:
  DateFieldTest() {
    window = openWindow("REGMOV", [] { return new REGMOV; }, OpenMode::Child);
    activateWindow(window);
    focusControl(*window, "text1");
  }
  Form* window = nullptr;
};

TEST_F(DateFieldTest, EnteringShowsTheWorkingYearWithTheCaretOnTheDay) {
  EXPECT_EQ(window->text("text1"), "__/__/2016");
  EXPECT_EQ(window->control<QLineEdit>("text1")->cursorPosition(), 0);
  typeText(*window, "text1", "0902");
  EXPECT_EQ(window->text("text1"), "09/02/2016");
  leaveField(*window, "text1");
  EXPECT_EQ(focusedControl(*window), "text3");
  EXPECT_EQ(window->text("text3"), "__/__/2016");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DateFieldTest, UntouchedFieldsTakeTheirDefaults) {
  leaveField(*window, "text1");
  EXPECT_EQ(window->text("text1"), "15/05/2016");  // the start-up date
  leaveField(*window, "text3");
  EXPECT_EQ(window->text("text3"), "15/05/2016");  // the registration date

  // A date field emptied back to its blank mask is untouched too.
  focusControl(*window, "text1");
  typeText(*window, "text1", "0304");
  leaveField(*window, "text1");
  window->control<QLineEdit>("text3")->clear();
  leaveField(*window, "text3");
  EXPECT_EQ(window->text("text3"), "03/04/2016");
  EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DateFieldTest, ABadDateIsReportedAndKeepsTheFocusWithWhatWasTyped) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"text1", "3104", "31/04/2016"},      {"text1", "3002", "30/02/2016"},
      {"text1", "0005", "00/05/2016"},      {"text1", "1513", "15/13/2016"},
      {"text1", "15052015", "15/05/2015"},  // not the working year
      {"text1", "12", "12/__/2016"},        // half typed
      {"text3", "15051899", "15/05/1899"},  // before 1900
      {"text3", "29022017", "29/02/2017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    messages.clear();
    focusControl(*window, c.field);
    typeText(*window, c.field, c.typed);
    leaveField(*window, c.field);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].prompt, "La data inserita non è valida");
    EXPECT_EQ(messages.shown()[0].style, 48);
    EXPECT_EQ(messages.shown()[0].title, "Errore");
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(focusedControl(*window), c.field);
    EXPECT_EQ(window->text(c.field), c.shown);
    // Corrected, the field lets the focus go.
    window->control<QLineEdit>(c.field)->setText("29/02/2016");
    leaveField(*window, c.field);
    EXPECT_NE(focusedControl(*window), c.field);
    EXPECT_EQ(messages.shown().size(), 1u);
  }
}

TEST_F(DateFieldTest, OtherYearsPassTheRangeCheckOfTheDocumentDate) {
  leaveField(*window, "text1");
  typeText(*window, "text3", "31122015");
  leaveField(*window, "text3");
  EXPECT_EQ(window->text("text3"), "31/12/2015");
  EXPECT_EQ(focusedControl(*window), "Text2");
  EXPECT_TRUE(messages.shown().empty());
}

// The real message box takes the focus from the window and gives it back: neither may count as
// leaving or entering a field, and the field the operator was heading to is not entered.
TEST_F(DateFieldTest, TheMessageBoxTakingTheFocusStartsNoLoop) {
  const MessageHandler scripted = setMessageHandler(runMessageWindow);
  modals.expect("MESSAGG", [](Form& box) { click(box, "command1"); });
  typeText(*window, "text1", "3104");
  leaveField(*window, "text1");
  processEvents();
  setMessageHandler(scripted);

  EXPECT_EQ(modals.seen(), QStringList{"MESSAGG"});
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_EQ(window->text("text1"), "31/04/2016");
  EXPECT_EQ(window->text("text3"), "__/__/____");  // never entered, so never preset
  EXPECT_EQ(messages.beeps(), 2);                   // the check's beep and the box's
}

// A button's letter takes the focus at once and clicks a moment later: the refused leave voids
// that click as it voids a mouse click, while the button that gives up still acts.
TEST_F(DateFieldTest, ARefusedDateVoidsTheClickThatMovedTheFocus) {
  typeText(*window, "text1", "3104");
  window->setText("Text5", "Cassa");
  window->control<QLineEdit>("Text6")->setText("10");
  click(*window, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_TRUE(REGMOV::registered.empty());
  EXPECT_EQ(focusedControl(*window), "text1");

  messages.clear();
  pressButtonLetter(*window, "command1");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_TRUE(REGMOV::registered.empty());
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_EQ(window->text("text1"), "31/04/2016");

  const QPointer<Form> open = window;
  pressButtonLetter(*window, "Command2");
  processEvents();
  EXPECT_TRUE(open.isNull() || !open->isVisible());
  EXPECT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(REGMOV::registered.empty());
}

TEST_F(DateFieldTest, AnOptionalDateLeftBlankLosesItsMask) {
  Form form(FormSpec{"PROVA", "Prova", 3000, 1500}, {ctl::text("text0", 120, 120, 1215, 285),
                                                     ctl::date("text201", 120, 600, 1215, 285)});
  useOptionalDateFieldRules(form, "text201");
  showChild(&form);
  activateWindow(&form);
  focusControl(form, "text201");
  EXPECT_EQ(form.text("text201"), "__/__/____");  // the mask, no year
  leaveField(form, "text201");
  EXPECT_EQ(form.text("text201"), "");
  EXPECT_TRUE(form.control<QLineEdit>("text201")->inputMask().isEmpty());
  focusControl(form, "text201");
  typeText(form, "text201", "0101");
  leaveField(form, "text201");
  EXPECT_EQ(messages.prompts(), QStringList{"La data inserita non è valida"});
  EXPECT_EQ(focusedControl(form), "text201");
  form.setText("text201", "01/01/1850");
  leaveField(form, "text201");
  EXPECT_EQ(messages.shown().size(), 1u);
  form.unload();
}

} // namespace
} // namespace zenfo::test
