// The start-up's test fixture: a fresh installation laid out by zenfo-install-data in the test's
// program folder (which is also its data directory), a main window not yet shown, and the
// load run against it with a build number and font presence the test chooses. Stand-ins for the
// company choice and the diary record when they were shown. Everything the load sets (globals,
// open files, hooks, registrations, the theme) is put back afterwards.
#pragma once

#include "app/load_main_window.h"
#include "common/ui/forms/window_commands.h"
#include "common/records/param_record.h"
#include "shell/ui/MDIForm1.h"
#include "support/gui_test.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace zenfo::test {

// A window of the given name whose load step runs `onLoad`.
class StandInWindow : public Form {
 public:
  StandInWindow(const QString& name, std::function<void(StandInWindow&)> onLoad);

 protected:
  void load() override;

 private:
  std::function<void(StandInWindow&)> onLoad_;
};

class StartupTest : public GuiTest {
 protected:
  StartupTest();
  ~StartupTest() override;

  // Copies the installation into the program folder.
  void install();
  QString programPath() const { return folders.programPath(); }
  QString file(const QString& name) const { return folders.programPath() + name; }
  void writeTextFile(const QString& name, const QByteArray& bytes) const;

  // Record "1" of "param" as the installation holds it, and written back.
  ParamRecord storedParameters() const;
  void storeParameters(const ParamRecord& params) const;
  std::vector<std::string> paramDump() const;

  // The load with `build` as the system's build; the company choice, when the test has
  // registered it, is answered by `modals`.
  LoadOutcome load(const QString& build = QStringLiteral("19045"));
  // The program ended and started again: files closed, a new main window, messages forgotten.
  void restart();

  // The company choice stand-in, registered as the startup registers SCELTA: the modal script
  // shows when it ran. `whileShown` runs inside its load step.
  void registerCompanyChoice(std::function<void()> whileShown = {});
  // The model company's year open as the company choice leaves it; files open already stay so.
  void chooseModelCompany();

  // "Shown" entries in the order the stand-ins loaded: "SCELTA", "AGENDA".
  QStringList shownWindows;

  std::unique_ptr<MDIForm1> main;
  FontPresence fontPresence;  // unset: the font system's answer
};

} // namespace zenfo::test
