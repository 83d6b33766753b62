// The services the shell and the backup reminder reach through the program's hooks.
#include "app/program_hooks.h"

#include "app/program_end.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "shell/ui/dispatch.h"
#include "shell/ui/exit_program.h"
#include "shell/shell_hooks.h"
#include "startup/ui/INFO5.h"
#include "startup/ui/SUGGER10.h"
#include "startup/company_choice.h"
#include "startup/ui/startup_windows.h"
#include "startup_fixture.h"

#include <QComboBox>

#include <QFile>

namespace zenfo::test {
namespace {

// Starts the program on a test installation with its hooks in place and drives them from the
// shell's side. Both tests choose the model company after load(), so that the year's files are
// open before a hook or command closes them. One goes on to the exit, the other reopens the
// company choice and follows which files stay open.
class ProgramHooksTest : public StartupTest {};

TEST_F(ProgramHooksTest, TheShellReachesTheYearFilesTheParametersAndTheExit) {
  install();
  installProgramHooks();
  ASSERT_EQ(load(), LoadOutcome::Running);
  messages.clear();
  const ShellHooks& hooks = currentShellHooks();

  // Addresses are compared, not values: a copy of the record would look equal here but miss later
  // changes.
  EXPECT_EQ(&hooks.liveParameters(), &ParamReadRecord);
  EXPECT_EQ(&liveParameters(), &ParamReadRecord);

  chooseModelCompany();
  closeYearFiles();
  EXPECT_FALSE(workingContext().isOpen<AccountRecord>());
  EXPECT_FALSE(workingContext().isOpen<CounterRecord>());
  EXPECT_FALSE(workingContext().isOpen<YearStatusRecord>());
  EXPECT_TRUE(workingContext().isOpen<CompanyRecord>());  // the global files stay open
  EXPECT_TRUE(workingContext().isOpen<VatCodeRecord>());
  EXPECT_TRUE(messages.shown().empty());

  // The exit: no backup was ever made, the answer "SI" opens the backup window, then every file
  // is closed, the company in use is written for the next start, and the program ends.
  chooseModelCompany();
  int backupWindows = 0;
  registerWindow({"v16", "BACK1", OpenMode::Modal, [&backupWindows] {
                    return new StandInWindow("BACK1", [&backupWindows](StandInWindow&) { ++backupWindows; });
                  }});
  // The handler is queued before ExitProgram because the backup window is modal: it has to be
  // unloaded from inside the call for the exit to go on.
  modals.expect("BACK1", [](Form& backup) { backup.unload(); });
  messages.answerNext(AnswerYes);
  // Checked beforehand so that the true at the end can only come from ExitProgram.
  EXPECT_FALSE(programEndRequested());
  EXPECT_TRUE(ExitProgram());
  EXPECT_EQ(messages.prompts(), QStringList{"Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?"});
  EXPECT_EQ(backupWindows, 1);
  const WorkingContext& context = workingContext();
  // Unlike closeYearFiles, the exit closes the global files too; a handle of 0 means closed.
  for (const int32_t handle : {context.handleOf<CompanyRecord>(), context.handleOf<VatCodeRecord>(),
                               context.handleOf<AccountRecord>(), context.handleOf<CounterRecord>(),
                               context.handleOf<YearStatusRecord>()})
    EXPECT_EQ(handle, 0);
  // Opened without text mode, so the line ending is compared byte for byte.
  QFile www(file("www"));
  ASSERT_TRUE(www.open(QIODevice::ReadOnly));
  EXPECT_EQ(www.readAll(), "Azienda modello\r\n");
  EXPECT_TRUE(programEndRequested());
}

TEST_F(ProgramHooksTest, TheCompanyChoiceClosesOnlyTheYearFilesAndIsShownAgain) {
  install();
  installProgramHooks();
  registerCompanyChoice();
  ASSERT_EQ(load(), LoadOutcome::Running);
  unregisterWindowCommand("a1");
  registerStartupWindows();  // the real choice from now on
  for (const QString& flag : {SUGGER10::FlagFile, INFO5::FlagFile}) writeTextFile(flag, "n\r\n");
  chooseModelCompany();
  // The handles are kept because isOpen alone could not tell a file left open from one closed and
  // opened again.
  const int32_t companies = workingContext().handleOf<CompanyRecord>();
  const int32_t vatCodes = workingContext().handleOf<VatCodeRecord>();
  ASSERT_NE(companies, 0);
  ASSERT_NE(vatCodes, 0);
  messages.clear();

  // Runs while the dispatch below is still under way, the only moment when the year's files can be
  // seen closed.
  modals.expect("SCELTA", [&](Form& choice) {
    EXPECT_FALSE(workingContext().isOpen<AccountRecord>());
    EXPECT_FALSE(workingContext().isOpen<CounterRecord>());
    EXPECT_FALSE(workingContext().isOpen<YearStatusRecord>());
    EXPECT_EQ(workingContext().handleOf<CompanyRecord>(), companies);
    EXPECT_EQ(workingContext().handleOf<VatCodeRecord>(), vatCodes);
    auto* list = choice.control<QComboBox>("Combo1");
    const int model = list->findText("Azienda modello");
    ASSERT_GE(model, 0);
    // A combo box signals only a change of index. If the model company were already at index 0,
    // setting 0 again would do nothing, so the list passes through -1 first.
    list->setCurrentIndex(-1);
    list->setCurrentIndex(model);
    processEvents();
    EXPECT_EQ(choice.text("Combo2"), "2016");
    click(choice, "command1");
  });
  DispatchMenuCommand("a1");
  // Without this, a choice that never opened would skip the handler's checks unnoticed.
  EXPECT_TRUE(modals.allUsed());
  EXPECT_TRUE(messages.shown().empty()) << messages.prompts().join('|').toStdString();

  // The chosen year's files are open again; the global files were never closed.
  EXPECT_EQ(CompanyCode, "AA");
  EXPECT_EQ(WorkYear, "2016");
  EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
  EXPECT_TRUE(workingContext().isOpen<CounterRecord>());
  EXPECT_TRUE(workingContext().isOpen<YearStatusRecord>());
  EXPECT_EQ(workingContext().handleOf<CompanyRecord>(), companies);
  EXPECT_EQ(workingContext().handleOf<VatCodeRecord>(), vatCodes);
}

} // namespace
} // namespace zenfo::test
