// control names that are in no table: a mistake in the window, refused where the window is
// built or the name is used, never a silent nothing.
#include "common/ui/forms/form.h"
#include "support/gui_test.h"
#include "support/relaxed_checks.h"

#include <functional>

namespace zenfo::test {
namespace {

// The name matters most here: the failure messages quote it, so the tests can look for "PROVA" in
// them.
FormSpec specNamed(const QString& name) {
  FormSpec spec;
  spec.name = name;
  spec.width = 4000;
  spec.height = 2000;
  return spec;
}

// Has one case of each sort of name: a plain one, an array element, a container and a control
// inside it. The capital T of "Text1" matters, as the tests use "text1" for a name that is not
// there.
ControlTable smallTable() {
  return {
      ctl::text("Text1", 120, 120, 1500, 285),
      ctl::button("opz(0)", "Uno", 120, 600, 1000, 375),
      ctl::frame("Frame1", "Gruppo", 2000, 120, 1500, 900),
      ctl::check("Check1", "Dentro", 120, 300, 1200, 255).in("Frame1"),
  };
}

// A window whose constructor wires what the test hands it.
class Wired : public Form {
 public:
  // The base constructor builds the controls before `wire` runs, so a handler is checked against a
  // complete table. A bad table fails earlier, before any wiring.
  explicit Wired(const std::function<void(Form&)>& wire, ControlTable table = smallTable())
      : Form(specNamed("PROVA"), table) {
    // Calling an empty std::function throws, so the test passes {} when it wants a window without
    // handlers.
    if (wire) wire(*this);
  }
};

class ControlNamesTest : public GuiTest {
 protected:
  // In this style Google Test runs the test program anew for each death check instead of going on
  // from a bare fork, which is unreliable once threads exist. The child repeats the test body up
  // to the check, so whatever comes before it must be repeatable.
  ControlNamesTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ControlNamesTest, AHandlerForANameInNoTableFailsTheWindowThatWiresIt) {
  struct Case {
    const char* what;
    std::function<void(Form&)> wire;
    // A regular expression searched for in the dying process's error output, hence the escaped
    // parentheses and star in the array case.
    const char* message;
  };
  const std::vector<Case> cases = {
      {"click", [](Form& f) { f.onClick("command9", [] {}); }, "PROVA: a click handler for \"command9\""},
      {"leave", [](Form& f) { f.onLeave("text1", [] { return LeaveResult::Accept; }); }, "a leave handler for \"text1\""},
      {"got focus", [](Form& f) { f.onGotFocus("Text2", [] {}); }, "a got-focus handler for \"Text2\""},
      {"key press", [](Form& f) { f.onKeyPress("Text9", [](KeyEvent&) {}); }, "a key-press handler for \"Text9\""},
      {"key down", [](Form& f) { f.onKeyDown("Text9", [](KeyEvent&) {}); }, "a key-down handler for \"Text9\""},
      {"change", [](Form& f) { f.onChange("Combo1", [] {}); }, "a change handler for \"Combo1\""},
      {"double click", [](Form& f) { f.onDoubleClick("List1", [] {}); }, "a double-click handler for \"List1\""},
      {"right click", [](Form& f) { f.onRightClick("Text5", [] {}); }, "a right-click handler for \"Text5\""},
      {"lookup", [](Form& f) { f.onLookup("Text5", [] {}); }, "a lookup handler for \"Text5\""},
      {"an array that is not there", [](Form& f) { f.onClick("controp(*)", [] {}); },
       "a click handler for \"controp\\(\\*\\)\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window is built and dies in a child process, so the loop goes on to the next case.
    EXPECT_DEATH(Wired{c.wire}, c.message);
  }

  // What the table has is taken: plain names, array patterns, controls inside a frame.
  Wired fine([](Form& f) {
    // "opz(*)" is accepted because the table has "opz(0)"; one element is enough. Check1 is named
    // directly, without its frame.
    f.onClick("opz(*)", [] {});
    f.onLeave("Text1", [] { return LeaveResult::Accept; });
    f.onClick("Check1", [] {});
  });
  // Four rows, four names: the frame and the check inside it both count, and wiring a pattern adds
  // none.
  EXPECT_EQ(fine.controlNames().size(), 4);
}

TEST_F(ControlNamesTest, AControlTableThatNamesWhatItDoesNotHaveFailsTheWindow) {
  struct Case {
    const char* what;
    ControlTable table;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a container not in the table",
       {ctl::check("Check1", "Dentro", 120, 300, 1200, 255).in("Frame2")},
       "\"Check1\" is placed in \"Frame2\", which is no control of its table"},
      {"a container that holds nothing",
       {ctl::text("Text1", 120, 120, 1500, 285), ctl::check("Check1", "Dentro", 120, 300, 1200, 255).in("Text1")},
       "\"Check1\" is placed in \"Text1\", which holds no controls"},
      {"a name twice",
       {ctl::text("Text1", 120, 120, 1500, 285), ctl::text("Text1", 120, 600, 1500, 285)},
       "PROVA names the control \"Text1\" twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No handlers are wired, so the death can come from the table alone.
    EXPECT_DEATH(Wired({}, c.table), c.message);
  }
}

TEST_F(ControlNamesTest, ReachingAControlByANameInNoTableFailsAndHasAsksWithoutFailing) {
  // This window is built without complaint; the failures below come when a wrong name is used.
  Wired window({});
  EXPECT_DEATH(window.control("Text2"), "window PROVA has no control named \"Text2\"");
  EXPECT_DEATH(window.text("Label9"), "window PROVA has no control named \"Label9\"");
  EXPECT_DEATH(window.setChecked("Check2", true), "has no control named \"Check2\"");

  EXPECT_TRUE(window.has("Text1"));
  EXPECT_TRUE(window.has("opz(0)"));
  // An index must match exactly: the array exists, but element 0 is its only one.
  EXPECT_FALSE(window.has("opz(1)"));
  EXPECT_FALSE(window.has("text1"));  // names are case-sensitive
}

TEST_F(ControlNamesTest, WithoutStrictChecksAnUnknownNameIsLoggedAndNothingHappens) {
  // Must come before the window, whose constructor already wires an unknown name and would
  // otherwise end the process.
  RelaxedChecks relaxed;
  int clicks = 0;
  Wired window([&](Form& f) { f.onClick("command9", [&] { ++clicks; }); });
  EXPECT_EQ(window.control("Text2"), nullptr);
  window.setText("Text2", "x");
  EXPECT_EQ(window.text("Text2"), "");

  // One line for the handler refused during construction, then one each for control(), setText()
  // and text(), in the order of the calls.
  EXPECT_EQ(relaxed.logged(), (QStringList{"window PROVA: a click handler for \"command9\", which names no control",
                                 "window PROVA has no control named \"Text2\"",
                                 "window PROVA has no control named \"Text2\"",
                                 "window PROVA has no control named \"Text2\""}));
  // The "x" meant for the unknown Text2 has not landed in the control that does exist.
  EXPECT_EQ(window.text("Text1"), "");
  EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace zenfo::test
