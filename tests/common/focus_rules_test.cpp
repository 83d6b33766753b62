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
    activateWindow(form);
    return form;
  }
  QStringList log;
};

TEST_F(FocusRulesTest, LeavingRunsBeforeEnteringTheNextControl) {
  Form* w = open("W");
  EXPECT_EQ(log, QStringList{"W enter A"});
  leaveField(*w, "A");
  focusControl(*w, "D");
  EXPECT_EQ(log, (QStringList{"W enter A", "W leave A", "W enter B", "W leave B", "W enter D"}));
}

TEST_F(FocusRulesTest, ARefusalBeepsAndTheNextControlIsNeverEntered) {
  Form* w = open("W");
  bool refuse = true;
  w->onLeave("A", [&] { return refuse ? LeaveResult::Refuse : LeaveResult::Accept; });
  log.clear();
  leaveField(*w, "A");
  EXPECT_EQ(focusedControl(*w), "A");
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(log, QStringList{"W leave A"});  // neither "enter B" nor "enter A" again
  refuse = false;
  leaveField(*w, "A");
  EXPECT_EQ(focusedControl(*w), "B");
  EXPECT_EQ(log, (QStringList{"W leave A", "W leave A", "W enter B"}));
}

TEST_F(FocusRulesTest, ARuleThatSendsTheFocusElsewhereSkipsTheControlItWasHeadingTo) {
  Form* w = open("W");
  w->onLeave("A", [w] { w->setFocusTo("C"); });
  log.clear();
  leaveField(*w, "A");
  EXPECT_EQ(focusedControl(*w), "C");
  EXPECT_EQ(log, (QStringList{"W leave A", "W enter C"}));
}

TEST_F(FocusRulesTest, GoingToAnotherWindowAndBackIsNeitherLeavingNorEntering) {
  Form* first = open("W1");
  Form* second = open("W2");
  log.clear();
  activateWindow(first);
  activateWindow(second);
  activateWindow(first);
  EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
  EXPECT_EQ(focusedControl(*first), "A");
}

// Clicks on buttons: a leave rule that only sends the focus on keeps the click; a refusal voids
// it; an abandoning button is clicked without the leave rule of the field it took the focus from,
// which still runs when the focus goes on from the button anywhere else.
TEST_F(FocusRulesTest, ButtonClicksAndTheLeaveRuleOfTheFieldTheyTakeTheFocusFrom) {
  auto* w = new Form(FormSpec{"B", "B", 4000, 2400},
                     {ctl::text("A", 120, 120, 1500, 285), ctl::text("C", 120, 480, 1500, 285),
                      ctl::button("ok", "&Registra", 120, 960, 1455, 375),
                      ctl::button("quit", "&Annulla", 1800, 960, 1455, 375)});
  LeaveResult answer = LeaveResult::Accept;
  bool sendOn = false;
  w->onLeave("A", [&] {
    log << "leave A";
    if (sendOn) w->setFocusTo("C");
    return answer;
  });
  for (const char* button : {"ok", "quit"})
    w->onClick(button, [this](const ControlEvent& e) { log << "click " + e.name; });
  showChild(w);
  activateWindow(w);

  struct Case {
    const char* what;
    const char* button;
    bool sendOn;
    LeaveResult answer;
    QStringList expected;
    const char* focus;
  };
  const Case cases[] = {
      {"a plain leave", "ok", false, LeaveResult::Accept, {"leave A", "click ok"}, "ok"},
      {"a rule sending the focus on", "ok", true, LeaveResult::Accept, {"leave A", "click ok"}, "C"},
      {"a refusal", "ok", false, LeaveResult::KeepFocus, {"leave A"}, "A"},
      {"an abandoning button", "quit", false, LeaveResult::KeepFocus, {"click quit"}, "quit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    focusControl(*w, "A");
    log.clear();
    sendOn = c.sendOn;
    answer = c.answer;
    click(*w, c.button);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(focusedControl(*w), c.focus);
  }

  // From the abandoning button the focus goes on: the field's leave rule has its say then.
  focusControl(*w, "A");
  log.clear();
  answer = LeaveResult::KeepFocus;
  focusControl(*w, "quit");
  EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
  focusControl(*w, "ok");
  EXPECT_EQ(log, QStringList{"leave A"});
  EXPECT_EQ(focusedControl(*w), "A");
  // Back into the field from the button is no leave and no entry.
  focusControl(*w, "quit");
  focusControl(*w, "A");
  EXPECT_EQ(log, QStringList{"leave A"});
}

// A click into another field or Shift+Tab going back: a leave rule that only sends the focus on
// gives way to it, a refusal keeps the field; Tab still goes where the rule sends it.
TEST_F(FocusRulesTest, AClickOrShiftTabWinsOverALeaveRuleThatOnlyMovesTheFocus) {
  Form* w = open("W");
  LeaveResult answer = LeaveResult::Accept;
  w->onLeave("A", [&] {
    w->setFocusTo("C");
    return answer;
  });
  struct Case {
    const char* what;
    LeaveResult answer;
    enum { Click, Tab, ShiftTab } by;
    QStringList expected;
    const char* focus;
  };
  const Case cases[] = {
      {"a click", LeaveResult::Accept, Case::Click, {"W leave A", "W enter D"}, "D"},
      {"Tab", LeaveResult::Accept, Case::Tab, {"W leave A", "W enter C"}, "C"},
      {"Shift+Tab", LeaveResult::Accept, Case::ShiftTab, {"W leave A", "W enter D"}, "D"},
      {"a click refused", LeaveResult::KeepFocus, Case::Click, {"W leave A"}, "A"},
      {"Shift+Tab refused", LeaveResult::Refuse, Case::ShiftTab, {"W leave A"}, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answer = LeaveResult::Accept;
    focusControl(*w, "B");
    focusControl(*w, "A");
    log.clear();
    answer = c.answer;
    if (c.by == Case::Click)
      click(*w, "D");
    else if (c.by == Case::Tab)
      leaveField(*w, "A");
    else
      backTabField(*w, "A");  // the first field's Shift+Tab goes round to the last
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(focusedControl(*w), c.focus);
  }
}

} // namespace
} // namespace zenfo::test
