// The fixture of every GUI test: a QApplication (on the offscreen platform unless another is
// set), ShowMessage answered from a script with every message and beep recorded, modal windows
// driven by the test, a temporary installation, an empty window registry, and the working context (WorkYear 2016, the
// start-up date 15/05/2016). Windows still open at the end are closed, then the whole working
// context is put back (see working_context.h): a fixture built on it restores nothing by hand. A
// window built wrong (a binding to a control it lacks) throws FormDefect, failing the test.
//
//   class SomethingTest : public zenfo::test::GuiTest {};
//   TEST_F(SomethingTest, ...) {
//     Form* w = openWindow("RPC", [] { return new RPC; }, OpenMode::Child);
//     typeText(*w, "text1", "Spese");
//     click(*w, "command1");
//     EXPECT_EQ(messages.prompts(), QStringList{"Descrizione già registrata"});
//   }
#pragma once

#include "support/message_script.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/temp_folders.h"
#include "support/window_driver.h"
#include "support/working_context.h"

#include "common/ui/forms/form_defects.h"
#include "common/ui/forms/window_commands.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace zenfo::test {

struct FormDefect : std::logic_error {
  using std::logic_error::logic_error;
};

// Creates the one QApplication of the test program, on first use.
void ensureApplication();

// Constructed before the fixture's members, so they may use the application.
struct ApplicationGuard {
  ApplicationGuard() { ensureApplication(); }
};

class GuiTest : private ApplicationGuard, public ::testing::Test {
 protected:
  GuiTest();
  ~GuiTest() override;

  // Unloads every window still open. A fixture whose stand-ins answer from its own members
  // calls it in its destructor, so no window closing later reaches a member already gone.
  static void closeWindows();

  // First, so it saves the context before anything below changes it.
  WorkingContextGuard context;
  MessageScript messages;
  ModalScript modals;
  TempFolders folders;

 private:
  // Each test registers the windows it opens, from an empty registry.
  std::vector<WindowRegistration> savedRegistrations_;
};

} // namespace zenfo::test
