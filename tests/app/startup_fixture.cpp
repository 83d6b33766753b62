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

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

namespace zenfo::test {

namespace {

QTemporaryDir* installation = nullptr;

} // namespace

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

void StandInWindow::load() {
  if (onLoad_) onLoad_(*this);
}

void StartupTest::SetUpTestSuite() {
  installation = new QTemporaryDir;
  QProcess tool;
  tool.start(QStringLiteral(ZENFO_INSTALL_DATA_TOOL),
             {QStringLiteral("--year"), QStringLiteral("2016"), QStringLiteral("--data"),
              QStringLiteral(ZENFO_INSTALL_DATA_DIR), installation->path()});
  ASSERT_TRUE(tool.waitForFinished(120000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

void StartupTest::TearDownTestSuite() {
  delete installation;
  installation = nullptr;
}

StartupTest::StartupTest() {
  resetProgramEndForTests();
  WorkYear.clear();  // no company is chosen before the load
  CompanyCode.clear();
  CompanyName.clear();
  workingContext().editParameters() = ParamRecord{};
  main = std::make_unique<MDIForm1>();
}

// The load registers commands, sets a theme and an hourglass that outlive its windows.
StartupTest::~StartupTest() {
  closeWindows();
  main.reset();
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  setWindowThemePicture(QPixmap());
  resetProgramEndForTests();
}

void StartupTest::install() {
  ASSERT_NE(installation, nullptr);
  const QDir source(installation->path());
  for (const QString& name : source.entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(source.filePath(name), file(name))) << name.toStdString();
}

void StartupTest::writeTextFile(const QString& name, const QByteArray& bytes) const {
  QFile out(file(name));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(bytes);
}

ParamRecord StartupTest::storedParameters() const {
  ParamRecord params;
  int32_t handle = 0;
  EXPECT_EQ(VmxOpen(file(QStringLiteral("param")).toStdString(), 0, 3, handle, dataFilePassword()), 0);
  std::string indexValue, primaryKey;
  isam::Record values;
  EXPECT_EQ(VmxGet(handle, 0, isam::Find, "1", indexValue, primaryKey, values), 0);
  EXPECT_TRUE(ParamRecord::fromRecord(values, params));
  VmxClose(handle);
  return params;
}

void StartupTest::storeParameters(const ParamRecord& params) const {
  int32_t handle = 0;
  ASSERT_EQ(VmxOpen(file(QStringLiteral("param")).toStdString(), 0, 3, handle, dataFilePassword()), 0);
  EXPECT_EQ(VmxPut(handle, "1", params.toRecord(), isam::InsertOrReplace), 0);
  VmxClose(handle);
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
  WorkYear = "2016";
  CompanyCode = "AA";
  CompanyName = "Azienda modello";
  if (!AccountFile) openDataFile("pc", AccountFile, 1);
  if (!CounterFile) openDataFile("pr", CounterFile, 1);
  if (!YearStatusFile) openDataFile("ct", YearStatusFile, 1);
  ASSERT_TRUE(AccountFile && CounterFile && YearStatusFile);
}

void StartupTest::registerCompanyChoice(std::function<void()> whileShown) {
  replaceWindowRegistration(
      {QStringLiteral("a1"), QStringLiteral("SCELTA"), OpenMode::Modal,
       [this] { return new StandInWindow(QStringLiteral("SCELTA"), [this](StandInWindow&) { shownWindows << "SCELTA"; }); },
       {.guard = Guard::Short}});
  modals.expect(QStringLiteral("SCELTA"), [whileShown](Form& choice) {
    QPointer<Form> guard(&choice);
    if (whileShown) whileShown();
    if (guard && !guard->isClosed()) guard->unload();
  });
}

} // namespace zenfo::test
