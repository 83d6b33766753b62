// The fixture of every GUI test: a QApplication (on the offscreen platform unless another is
// set), ShowMessage answered from a script with every message and beep recorded, modal windows
// driven by the test, a temporary installation, an empty window registry, and the working
// context (WorkYear 2016, the start-up date 15/05/2016) put back afterwards. Windows still open
// at the end are closed. A window built wrong (a binding to a control it lacks) throws
// FormDefect, failing the test.
//
//   class SomethingTest : public zenfo::test::GuiTest {};
//   TEST_F(SomethingTest, ...) {
//     Form* w = OpenWindow("RPC", [] { return new RPC; }, OpenMode::Child);
//     TypeText(*w, "text1", "Spese");
//     Click(*w, "command1");
//     EXPECT_EQ(messages.prompts(), QStringList{"Descrizione già registrata"});
//   }
#pragma once

#include "support/message_script.h"
#include "support/modal_script.h"
#include "support/qt_printers.h"
#include "support/temp_folders.h"
#include "support/window_driver.h"

#include "common/forms/form_defects.h"
#include "common/forms/window_commands.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace zenfo::test {

struct FormDefect : std::logic_error {
  using std::logic_error::logic_error;
};

// Creates the one QApplication of the test program, on first use.
void EnsureApplication();

// Constructed before the fixture's members, so they may use the application.
struct ApplicationGuard {
  ApplicationGuard() { EnsureApplication(); }
};

class GuiTest : private ApplicationGuard, public ::testing::Test {
 protected:
  GuiTest();
  ~GuiTest() override;

  MessageScript messages;
  ModalScript modals;
  TempFolders folders;

 private:
  QString savedWorkYear_, savedTodayText_, savedLookupText_, savedLookupResult_;
  // Each test registers the windows it opens, from an empty registry.
  std::vector<WindowRegistration> savedRegistrations_;
  FormDefectHandler savedDefectHandler_;
};

} // namespace zenfo::test
