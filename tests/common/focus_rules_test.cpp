// The focus queue: what runs when the focus moves between the controls of a window, and what
// does not when it goes to another window and back.
#include "common/ui/forms/windows.h"
#include "support/gui_test.h"

namespace zenfo::test {
namespace {

class FocusRulesTest : public GuiTest {
 protected:
  Form* open(const QString& name) {
    auto* form = new Form(FormSpec{name, name, 4000, 2000},
                          {ctl::text("A", 120, 120, 1500, 285), ctl::text("B", 120, 480, 1500, 285),
                           ctl::text("C", 120, 840, 1500, 285), ctl::text("D", 120, 1200, 1500, 285)});
    for (const char* control : {"A", "B", "C", "D"}) {
      form->onGotFocus(control, [this, name](const ControlEvent& e) { log << name + " enter " + e.name; });
      form->onLeave(control, [this, name](const ControlEvent& e) { log << name + " leave " + e.name; });
    }
    showChild(form);
    ActivateWindow(form);
    return form;
  }
  QStringList log;
};

TEST_F(FocusRulesTest, LeavingRunsBeforeEnteringTheNextControl) {
  Form* w = open("W");
  EXPECT_EQ(log, QStringList{"W enter A"});
  LeaveField(*w, "A");
  FocusControl(*w, "D");
  EXPECT_EQ(log, (QStringList{"W enter A", "W leave A", "W enter B", "W leave B", "W enter D"}));
}

TEST_F(FocusRulesTest, ARefusalBeepsAndTheNextControlIsNeverEntered) {
  Form* w = open("W");
  bool refuse = true;
  w->onLeave("A", [&] { return refuse ? LeaveResult::Refuse : LeaveResult::Accept; });
  log.clear();
  LeaveField(*w, "A");
  EXPECT_EQ(FocusedControl(*w), "A");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(log, QStringList{"W leave A"});  // neither "enter B" nor "enter A" again
  refuse = false;
  LeaveField(*w, "A");
  EXPECT_EQ(FocusedControl(*w), "B");
  EXPECT_EQ(log, (QStringList{"W leave A", "W leave A", "W enter B"}));
}

TEST_F(FocusRulesTest, ARuleThatSendsTheFocusElsewhereSkipsTheControlItWasHeadingTo) {
  Form* w = open("W");
  w->onLeave("A", [w] { w->setFocusTo("C"); });
  log.clear();
  LeaveField(*w, "A");
  EXPECT_EQ(FocusedControl(*w), "C");
  EXPECT_EQ(log, (QStringList{"W leave A", "W enter C"}));
}

TEST_F(FocusRulesTest, GoingToAnotherWindowAndBackIsNeitherLeavingNorEntering) {
  Form* first = open("W1");
  Form* second = open("W2");
  log.clear();
  ActivateWindow(first);
  ActivateWindow(second);
  ActivateWindow(first);
  EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
  EXPECT_EQ(FocusedControl(*first), "A");
}

} // namespace
} // namespace zenfo::test
