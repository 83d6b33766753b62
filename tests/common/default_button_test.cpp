// Enter and a window's default button: pressed from any field but a multi-line one, after the
// field's leave rule, never over a focused button or a key handler that takes the Enter.
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"

#include <QTextEdit>

namespace zenfo::test {
namespace {

class DefaultButtonTest : public GuiTest {
 protected:
  Form* open() {
    FormSpec spec{QStringLiteral("W"), QStringLiteral("W"), 5000, 3000};
    spec.defaultButton = QStringLiteral("command1");
    auto* form = new Form(spec, {ctl::text("text1", 120, 120, 1500, 285).tabIndex(0),
                                 ctl::combo("Combo1", 120, 480, 1500, 315).editable().tabIndex(1),
                                 ctl::richText("RichTextBox1", 120, 900, 3000, 900).tabIndex(2),
                                 ctl::button("command1", "OK", 120, 2400, 1200, 375).tabIndex(3),
                                 ctl::button("Command2", "&Annulla", 1440, 2400, 1200, 375).tabIndex(4)});
    form->onClick("command1", [this] { pressed << "command1"; });
    form->onClick("Command2", [this] { pressed << "Command2"; });
    showChild(form);
    activateWindow(form);
    return form;
  }
  QStringList pressed;
};

TEST_F(DefaultButtonTest, EnterPressesTheDefaultButtonFromSingleLineFieldsOnly) {
  struct Case {
    const char* focus;
    QStringList pressed;
  };
  const std::vector<Case> cases = {
      {"text1", {"command1"}},
      {"Combo1", {"command1"}},
      {"RichTextBox1", {}},            // a new line, no button
      {"Command2", {"Command2"}},      // a focused button answers for itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    Form* w = open();
    pressed.clear();
    focusControl(*w, c.focus);
    pressKey(*w, c.focus, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(pressed, c.pressed);
    w->unload();
    processEvents();
  }
}

TEST_F(DefaultButtonTest, TheFieldsLeaveRuleAndKeyHandlersComeFirst) {
  Form* w = open();
  bool refuse = true;
  w->onLeave("text1", [&] { return refuse ? LeaveResult::Refuse : LeaveResult::Accept; });
  focusControl(*w, "text1");
  pressKey(*w, "text1", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_TRUE(pressed.isEmpty());
  EXPECT_EQ(focusedControl(*w), "text1");

  refuse = false;
  pressKey(*w, "text1", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(pressed, QStringList{"command1"});

  // A window that takes Enter in a field for itself keeps it.
  w->onKeyPress("Combo1", [](KeyEvent& key) { key.consumed = key.text == QLatin1String("\r"); });
  pressed.clear();
  focusControl(*w, "Combo1");
  pressKey(*w, "Combo1", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_TRUE(pressed.isEmpty());
}

TEST_F(DefaultButtonTest, AHiddenOrDisabledDefaultButtonIsNotPressed) {
  Form* w = open();
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "disabled");
    w->control("command1")->setVisible(!hide);
    w->control("command1")->setEnabled(hide);
    focusControl(*w, "text1");
    pressKey(*w, "text1", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(pressed.isEmpty());
    EXPECT_EQ(focusedControl(*w), "text1");
  }
}

} // namespace
} // namespace zenfo::test
