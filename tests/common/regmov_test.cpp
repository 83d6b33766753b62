// The test window REGMOV end to end: built from its table alone, typed into, registered, and
// its account found with F5 through a modal lookup list.
#include "REGMOV.h"

#include "common/ui/forms/hint_line.h"
#include "common/globals.h"
#include "common/forms/twips.h"
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace zenfo::test {
namespace {

// Opens a fresh REGMOV for each test. The window is reached by control name through the helpers,
// and what it registers is read back from the static list of its class.
class RegmovTest : public GuiTest {
 protected:
  RegmovTest() {
    // Both are static and outlive the window, so without the reset a test would see the movements
    // left by the one before it.
    REGMOV::registered.clear();
    REGMOV::loads = 0;
    window = openWindow("REGMOV", [] { return new REGMOV; }, OpenMode::Child);
    activateWindow(window);
  }
  Form* window = nullptr;
};

TEST_F(RegmovTest, TheControlTableBuildsNamedControlsInTheirPlaces) {
  EXPECT_EQ(window->objectName(), "REGMOV");
  EXPECT_EQ(window->windowTitle(), "Registrazione movimento");
  // The table gives sizes in twips, so the expected values go through the same conversion as the
  // window and hold whatever pixel size it yields.
  EXPECT_EQ(window->size(), QSize(twipsToPixels(6600), twipsToPixels(4200)));
  EXPECT_EQ(window->controlNames().size(), 17);
  for (const QString& name : window->controlNames()) EXPECT_EQ(window->control(name)->objectName(), name);

  EXPECT_EQ(window->control("Text5")->geometry(), twipsToPixels(1680, 1200, 3495, 285));
  // Option buttons sit in their frame, measured from it, and form one group there.
  QWidget* option = window->control("Option2");
  EXPECT_EQ(option->parentWidget(), window->control("Frame1"));
  EXPECT_EQ(option->pos(), QPoint(twipsToPixels(120), twipsToPixels(600)));
  window->setChecked("Option2", true);
  EXPECT_FALSE(window->isChecked("Option1"));

  // The first field of the focus order has the focus as the window opens, and with it the
  // working year.
  EXPECT_EQ(focusedControl(*window), "text1");
  // Only the field that has been entered shows the year; text3 below still has its bare mask
  // because the focus has not been there.
  EXPECT_EQ(window->text("text1"), "__/__/2016");
  EXPECT_EQ(window->text("text3"), "__/__/____");
  EXPECT_EQ(window->text("Combo1"), "Contanti");  // set by the load step
  EXPECT_EQ(window->text("command1"), "&Registra");
  EXPECT_EQ(window->control<QLineEdit>("Text5")->maxLength(), 30);
}

// Each step leaves whichever control has the focus at that moment, so the list records the path
// really taken: eight moves from text1 make nine names. The option buttons are not among the
// stops.
TEST_F(RegmovTest, TabFollowsTheTableTabIndexes) {
  focusControl(*window, "text1");
  QStringList visited{focusedControl(*window)};
  for (int i = 0; i < 8; ++i) {
    leaveField(*window, focusedControl(*window));
    visited << focusedControl(*window);
  }
  EXPECT_EQ(visited, (QStringList{"text1", "text3", "Text2", "Text5", "Text6", "Combo1", "Check1",
                                  "command1", "Command2"}));
}

TEST_F(RegmovTest, AMovementTypedAndRegisteredClearsTheWindowForTheNext) {
  focusControl(*window, "text1");
  // Only day and month are typed; the year is already in the field, so "0305" becomes 03/05/2016.
  typeText(*window, "text1", "0305");
  leaveField(*window, "text1");
  leaveField(*window, "text3");  // untouched: the registration date
  typeText(*window, "Text2", "42");
  leaveField(*window, "Text2");
  typeText(*window, "Text5", "Cassa");
  leaveField(*window, "Text5");
  typeText(*window, "Text6", "1234");
  // The keypad's decimal key must act as the Italian comma. "1234", the key and "5" make 1234,5,
  // which is shown as 1.234,50 when the field is left.
  pressKeypadDecimal(*window, "Text6");
  typeText(*window, "Text6", "5");
  leaveField(*window, "Text6");
  EXPECT_EQ(window->text("Text6"), "1.234,50");
  click(*window, "Option2");
  click(*window, "Check1");
  click(*window, "command1");

  ASSERT_EQ(REGMOV::registered.size(), 1u);
  const Movement& m = REGMOV::registered.front();
  EXPECT_EQ(m.date, "03/05/2016");
  EXPECT_EQ(m.documentDate, "03/05/2016");
  EXPECT_EQ(m.number, "42");
  EXPECT_EQ(m.account, "Cassa");
  // Currency counts in ten-thousandths, so 1234.50 is 12345000 units.
  EXPECT_EQ(m.amount, Currency::fromUnits(12345000));
  // Follows from the click on Option2, which switches Option1 off.
  EXPECT_FALSE(m.income);
  EXPECT_EQ(m.method, "Contanti");
  EXPECT_TRUE(m.preview);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_EQ(window->text("Text5"), "");
  EXPECT_EQ(focusedControl(*window), "text1");
  EXPECT_EQ(window->text("text1"), "__/__/2016");  // entered again: the working year preset
}

// The focus starts in Text2 and the account is left empty, so finding it in Text5 afterwards
// proves that the refusal moved it there.
TEST_F(RegmovTest, ARefusedConfirmationNamesTheFieldAndMovesTheFocusThere) {
  focusControl(*window, "Text2");
  click(*window, "command1");
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].prompt, "Non è stato indicato il conto");
  EXPECT_EQ(messages.shown()[0].style, 48);
  EXPECT_EQ(messages.shown()[0].title, "Errore");
  EXPECT_EQ(focusedControl(*window), "Text5");
  EXPECT_TRUE(REGMOV::registered.empty());
}

// The script for the list is registered before F5 is pressed, because it has to act while the
// modal list is open. It copies what it sees into local variables, which are checked once the list
// has closed.
TEST_F(RegmovTest, F5HandsTheTypedTextToTheLookupListAndTakesItsChoice) {
  QString handedOver;
  QStringList listed;
  modals.expect("LISTAMOV", [&](Form& list) {
    handedOver = LookupText;
    auto* entries = list.control<QListWidget>("List1");
    for (int i = 0; i < entries->count(); ++i) listed << entries->item(i)->text();
    // Rows count from 0, so this picks the second entry, "Rossini Luca".
    entries->setCurrentRow(1);
    click(list, "command1");
  });
  typeText(*window, "Text5", "ros");
  pressF5(*window, "Text5");
  EXPECT_EQ(handedOver, "ros");
  // "Spese varie" does not match "ros" and is listed all the same: the typed text is handed over,
  // but it does not narrow the entries.
  EXPECT_EQ(listed, (QStringList{"Rossi Mario", "Rossini Luca", "Spese varie"}));
  EXPECT_EQ(window->text("Text5"), "Rossini Luca");
  EXPECT_EQ(focusedControl(*window), "Text5");
}

// Cancelling also drops the typed "ros". Had it stayed, leaving the field would be refused like
// any other name not in the list; an empty field lets the focus go on to Text6 without a beep.
TEST_F(RegmovTest, EscapeInTheLookupListLeavesTheFieldEmptyAndLeavingIsAccepted) {
  modals.expect("LISTAMOV", [](Form& list) { pressKey(list, "List1", Qt::Key_Escape); });
  typeText(*window, "Text5", "ros");
  pressF5(*window, "Text5");
  EXPECT_EQ(window->text("Text5"), "");
  leaveField(*window, "Text5");
  EXPECT_EQ(focusedControl(*window), "Text6");
  EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(RegmovTest, TheHintLineShowsWhileTheLookupFieldHasTheFocus) {
  QLabel hintLine;
  // From here on the hint is written into this local label too, so the test can compare the stored
  // text with what is displayed.
  setHintLine(&hintLine);
  focusControl(*window, "Text5");
  EXPECT_EQ(hintLineText(), "F5 ricerca facilitata");
  EXPECT_EQ(hintLine.text(), "F5 ricerca facilitata");
  leaveField(*window, "Text5");
  EXPECT_EQ(hintLine.text(), "");
  // Closing the window takes the hint away with it.
  focusControl(*window, "Text5");
  // Makes sure a hint is there before the window closes; otherwise the empty text afterwards would
  // prove nothing.
  ASSERT_EQ(hintLine.text(), "F5 ricerca facilitata");
  window->close();  // the close box
  EXPECT_EQ(hintLine.text(), "");
  // The label is destroyed at the end of the test, so the hint line must stop pointing to it.
  setHintLine(nullptr);
}

TEST_F(RegmovTest, ANameNotInTheListBeepsAndKeepsTheFocusWithoutAMessage) {
  typeText(*window, "Text5", "Nessuno");
  leaveField(*window, "Text5");
  EXPECT_EQ(focusedControl(*window), "Text5");
  // The refusal is a beep alone. Unlike the refused confirmation, which shows a box, leaving the
  // field puts no message in front of the operator.
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_TRUE(messages.shown().empty());
  // The hint line is cleared as the field is left, also when the name is refused.
  EXPECT_EQ(hintLineText(), "");
}

} // namespace
} // namespace zenfo::test
