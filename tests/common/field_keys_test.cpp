// Keys and the edit pop-up on text fields: the keypad comma, the digit filter, the pop-up's
// commands on the field that was right-clicked.
#include "common/ui/forms/edit_popup.h"
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>

namespace zenfo::test {
namespace {

Form* makeWindow(bool keypadComma) {
  FormSpec spec{"PROVA", "Prova", 4500, 1800};
  spec.keypadDecimalAsComma = keypadComma;
  auto* form = new Form(spec, {
                                  ctl::text("text1", 120, 120, 2000, 285),
                                  ctl::amount("Text6", 120, 600, 1500, 285),
                                  ctl::text("Text2", 120, 1080, 800, 285).digitsOnly(),
                                  ctl::button("command1", "OK", 2400, 1080, 1200, 375),
                              });
  showChild(form);
  activateWindow(form);
  return form;
}

class FieldKeysTest : public GuiTest {};

TEST_F(FieldKeysTest, TheKeypadDecimalKeyTypesACommaWhereTheWindowAsksForIt) {
  Form* window = makeWindow(true);
  typeText(*window, "text1", "3");
  pressKeypadDecimal(*window, "text1");
  typeText(*window, "text1", "5");
  EXPECT_EQ(window->text("text1"), "3,5");
  typeText(*window, "Text6", "12");
  pressKeypadDecimal(*window, "Text6");
  typeText(*window, "Text6", "5");
  EXPECT_EQ(window->text("Text6"), "12,5");
  // The main keyboard's full stop is left alone.
  pressKey(*window, "text1", Qt::Key_Period, Qt::NoModifier, ".");
  EXPECT_EQ(window->text("text1"), "3,5.");
}

TEST_F(FieldKeysTest, ElsewhereTheKeypadDecimalKeyTypesItsFullStop) {
  Form* window = makeWindow(false);
  typeText(*window, "text1", "3");
  pressKeypadDecimal(*window, "text1");
  EXPECT_EQ(window->text("text1"), "3.");
}

TEST_F(FieldKeysTest, ADigitsOnlyFieldSwallowsOtherCharactersWithABeep) {
  Form* window = makeWindow(false);
  typeText(*window, "Text2", "1a2/ 3");
  EXPECT_EQ(window->text("Text2"), "123");
  EXPECT_EQ(messages.beeps(), 3);
  pressKey(*window, "Text2", Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(window->text("Text2"), "12");
  EXPECT_EQ(messages.beeps(), 3);
}

TEST_F(FieldKeysTest, ARightClickShowsTheEditPopupForTheFieldClicked) {
  Form* window = makeWindow(false);
  focusControl(*window, "Text2");
  rightClick(*window, "text1");
  EXPECT_EQ(popupCaptions(), (QStringList{"Taglia", "Copia", "Incolla", "", "Seleziona tutto"}));
  EXPECT_EQ(focusedControl(*window), "text1");
  openPopup()->close();

  // Neither the left button nor a button that is no text field opens it.
  click(*window, "text1");
  EXPECT_EQ(openPopup(), nullptr);
  rightClick(*window, "command1");
  EXPECT_EQ(openPopup(), nullptr);

  // Nor a disabled field, whose commands would run on the field that kept the focus.
  window->control("Text6")->setEnabled(false);
  rightClick(*window, "Text6");
  EXPECT_EQ(openPopup(), nullptr);
  EXPECT_EQ(focusedControl(*window), "text1");
}

TEST_F(FieldKeysTest, TheEditCommandsActOnTheFieldThatWasRightClicked) {
  Form* window = makeWindow(false);
  auto* first = window->control<QLineEdit>("text1");
  auto* second = window->control<QLineEdit>("Text2");
  first->setText("Rossi Mario");
  second->setText("42");
  QClipboard* clipboard = QApplication::clipboard();

  rightClick(*window, "text1");
  choosePopupItem("Seleziona tutto");
  EXPECT_EQ(first->selectedText(), "Rossi Mario");
  EXPECT_TRUE(second->selectedText().isEmpty());

  first->setSelection(0, 5);
  rightClick(*window, "text1");
  choosePopupItem("Copia");
  EXPECT_EQ(clipboard->text(), "Rossi");
  EXPECT_EQ(first->text(), "Rossi Mario");

  first->setSelection(5, 6);
  rightClick(*window, "text1");
  choosePopupItem("Taglia");
  EXPECT_EQ(clipboard->text(), " Mario");
  EXPECT_EQ(first->text(), "Rossi");

  second->setCursorPosition(2);
  rightClick(*window, "Text2");
  clipboard->setText("7");
  choosePopupItem("Incolla");
  EXPECT_EQ(second->text(), "427");
  EXPECT_EQ(first->text(), "Rossi");

  // Copying nothing empties the clipboard: what it held is gone.
  first->deselect();
  rightClick(*window, "text1");
  choosePopupItem("Copia");
  EXPECT_EQ(clipboard->text(), "");
}

TEST_F(FieldKeysTest, AShellHandlerReceivesTheChosenKey) {
  Form* window = makeWindow(false);
  QStringList keys;
  const PopupCommandHandler previous = setPopupCommandHandler([&](const QString& key) { keys << key; });
  rightClick(*window, "text1");
  choosePopupItem("Incolla");
  ShowNotesPopup();
  EXPECT_EQ(popupCaptions(), (QStringList{"Taglia", "Copia", "Incolla", "Seleziona tutto", "", "Font",
                                          "Stampa", "Parametri"}));
  choosePopupItem("Parametri");
  setPopupCommandHandler(previous);
  EXPECT_EQ(keys, (QStringList{"popc", "pop7g"}));
  EXPECT_FALSE(runEditCommand("pop7g"));
}

} // namespace
} // namespace zenfo::test
