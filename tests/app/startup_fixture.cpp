#include "startup_fixture.h"

#include "app/program_end.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/ui/forms/theme.h"
#include "common/globals.h"
#include "common/report/report_settings.h"
#include "common/data_file_dump.h"
#include "shell/shell_hooks.h"
#include "support/data_seeding.h"
#include "support/seeded_installation.h"
#include "support/working_context.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>

namespace zenfo::test {

// The specification is built by a lambda called on the spot, because the base class needs it
// before any member exists; `name` is captured by reference safely for the same reason.
StandInWindow::StandInWindow(const QString& name, std::function<void(StandInWindow&)> onLoad)
    : Form(
          [&name] {
            FormSpec spec;
            spec.name = name;
            spec.caption = name;
            spec.width = 4000;
            spec.height = 2000;
            spec.placement = Placement::Centred;
            return spec;
          }(),
          {ctl::button("command1", QStringLiteral("OK"), 240, 240, 1200, 375)}),
      onLoad_(std::move(onLoad)) {}

// An empty function is allowed and makes a window that does nothing as it loads.
void StandInWindow::load() {
  if (onLoad_) onLoad_(*this);
}

// The globals are cleared before MDIForm1 is made, so that the window starts with no year, company
// or parameters left by an earlier test.
StartupTest::StartupTest() {
  resetProgramEndForTests();
  useYear(QString());  // no company is chosen before the load
  useCompany(QString());
  workingContext().editCompany().CompanyName.clear();
  workingContext().editParameters() = ParamRecord{};
  main = std::make_unique<MDIForm1>();
}

// The load registers commands, sets a theme and an hourglass that outlive its windows.
StartupTest::~StartupTest() {
  // Windows close while the main window still exists, since child windows stand inside its MDI
  // area.
  closeWindows();
  main.reset();
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  setWindowThemePicture(QPixmap());
  resetProgramEndForTests();
}

void StartupTest::install() {
  copySeededInstallation(programPath(), 2016);
}

// A failed ASSERT leaves only this method; the calling test runs on.
void StartupTest::writeTextFile(const QString& name, const QByteArray& bytes) const {
  QFile out(file(name));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(bytes);
}

// A missing record fails the test but still returns a default one, so the caller has something to
// compare.
ParamRecord StartupTest::storedParameters() const {
  const std::optional<ParamRecord> params = readRecord<ParamRecord>({file(QStringLiteral("param")), "param"}, "1");
  EXPECT_TRUE(params.has_value());
  return params.value_or(ParamRecord{});
}

void StartupTest::storeParameters(const ParamRecord& params) const {
  putRecord({file(QStringLiteral("param")), "param"}, "1", params);
}

std::vector<std::string> StartupTest::paramDump() const { return dumpDataFile(file(QStringLiteral("param"))); }

LoadOutcome StartupTest::load(const QString& build) {
  StartupOptions options;
  options.programFolder = programPath();
  options.readWindowsBuild = [build] { return build; };
  options.fontPresence = fontPresence;
  const LoadOutcome outcome = loadMainWindow(*main, options);
  processEvents();
  return outcome;
}

// Files on disk and `fontPresence` are kept, so a second load sees what the first one wrote. The
// recorded messages and shown windows are emptied last, after the closing that could add to them.
void StartupTest::restart() {
  endProgram();
  closeWindows();
  resetProgramEndForTests();
  workingContext().editParameters() = ParamRecord{};
  main = std::make_unique<MDIForm1>();
  messages.clear();
  shownWindows.clear();
}

void StartupTest::chooseModelCompany() {
  useCompanyYear("AA", "2016");
  workingContext().editCompany().CompanyName = "Azienda modello";
  if (!workingContext().isOpen<AccountRecord>()) openInUse<AccountRecord>();
  if (!workingContext().isOpen<CounterRecord>()) openInUse<CounterRecord>();
  if (!workingContext().isOpen<YearStatusRecord>()) openInUse<YearStatusRecord>();
  ASSERT_TRUE(workingContext().isOpen<AccountRecord>() && workingContext().isOpen<CounterRecord>() &&
              workingContext().isOpen<YearStatusRecord>());
}

void StartupTest::registerCompanyChoice(std::function<void()> whileShown) {
  replaceWindowRegistration(
      {QStringLiteral("a1"), QStringLiteral("SCELTA"), OpenMode::Modal,
       [this] { return new StandInWindow(QStringLiteral("SCELTA"), [this](StandInWindow&) { shownWindows << "SCELTA"; }); },
       {.guard = Guard::Short}});
  modals.expect(QStringLiteral("SCELTA"), [whileShown](Form& choice) {
    // `whileShown` may end the program and destroy the window under this script, so the window is
    // watched and unloaded only if it is still there and open.
    QPointer<Form> guard(&choice);
    if (whileShown) whileShown();
    if (guard && !guard->isClosed()) guard->unload();
  });
}

} // namespace zenfo::test
