/*
 * Sets up an installation on disk for the start-up tests and lets a test alter it before the
 * choice window reads it. The constructor copies the files, loads the data-file password, empties
 * the working context and opens the company table in it. The version, chart and year helpers then
 * work on files by name, while the company helpers go through that open table. A test usually
 * prepares the files first and opens and drives the window last.
 */
#include "startup_test.h"

#include "common/installation_settings.h"
#include "startup/ui/INFO5.h"
#include "startup/ui/SUGGER10.h"
#include "startup/ui/SUGGER9.h"
#include "support/data_seeding.h"
#include "support/seeded_installation.h"
#include "common/working_context.h"
#include "support/working_context.h"

#include <QDir>
#include <QFile>

namespace zenfo::test {

namespace {

void resetWorkingContext() {
  // No company-year is in use before the choice.
  EXPECT_EQ(workingContext().switchTo(QString(), QString(), CompanyRecord{}), std::nullopt);
  // This text is global and outlives a fixture, so one left by an earlier test in the same process
  // is dropped.
  ExchangeText.clear();
}

} // namespace

StartupTest::StartupTest() {
  copySeededInstallation(folders.dataPath(), 2016);
  EXPECT_TRUE(loadDataFilePassword(folders.programPath()));
  resetWorkingContext();
  openInUse<CompanyRecord>();
  setProgramEndHandler([this] { ++programEnds; });
  setWorkingContextLabelsHandler([this](QString year, QString companyName) { labels.emplace_back(year, companyName); });
}

// The handlers above count into this fixture: its windows close while it is still whole.
StartupTest::~StartupTest() {
  // The counters and labels are destroyed before the base class destructor runs, so closing the
  // windows there would come too late.
  closeWindows();
}

QString StartupTest::fileName(const QString& year, const QString& company, std::string_view prefix) {
  return dataFileNameFor(DataPath, year, company, prefix);
}

void StartupTest::makeYear(const QString& year, const QString& company) {
  ASSERT_EQ(datafiles::create(*findDataFile("ct"), fileName(year, company, "ct")), 0) << year.toStdString();
}

std::optional<QString> StartupTest::storedVersion() {
  // The text is what follows the last bar: a line "versione|0|9" gives "9". A line ending in a bar
  // gives an empty text, which is not the same as nullopt, the answer for a missing counter.
  for (const std::string& line : dumpDataFile(fileName(ModelYear, ModelCode, "pr")))
    if (line.starts_with("versione|")) return QString::fromStdString(line.substr(line.rfind('|') + 1));
  return std::nullopt;
}

void StartupTest::setVersion(const std::optional<QString>& text) {
  const DataFileRef counters = yearFile(ModelYear, ModelCode, "pr");
  if (text) {
    // A new record replaces the stored one, so the counter's other fields go back to their
    // defaults.
    CounterRecord counter;
    counter.CounterText = *text;
    putRecord(counters, "versione", counter);
  } else {
    // The counter must exist here, so clearing the version twice in a row fails the test.
    deleteRecord(counters, "versione");
  }
}

CompanyRecord StartupTest::modelCompanyRecord() {
  const Read<CompanyRecord> read = workingContext().table<CompanyRecord>().find(ModelCode);
  EXPECT_TRUE(read);
  return read.record();
}

void StartupTest::setModelPassword(const QString& stored) {
  // Starts from the stored record so that the rewrite changes the password and keeps the company's
  // other fields.
  CompanyRecord record = modelCompanyRecord();
  record.CompanyPassword = stored;
  ASSERT_EQ(workingContext().table<CompanyRecord>().put(ModelCode, record, isam::Rewrite), 0);
}

void StartupTest::makeOldLayoutChart(const std::vector<std::pair<std::string, OldAccountRecord>>& accounts) {
  ASSERT_EQ(datafiles::kill(chartName()), 0);
  ASSERT_EQ(datafiles::create(oldAccountFile(), chartName()), 0);
  SeedRows rows;
  for (const auto& [key, account] : accounts) rows.emplace_back(key, account.toRecord());
  // putValueRows opens the file by its name alone, so the prefix given here does not bring back
  // the current layout.
  putValueRows({chartName(), "pc"}, rows);
}

std::string StartupTest::chartLayout() {
  // The fallback text also stands for a file that opens but whose layout cannot be read.
  return storedLayout(chartName()).value_or("(does not open)");
}

void StartupTest::writeDataFile(const QString& name, const QByteArray& content) {
  QFile file(DataPath + name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
  file.write(content);
}

void StartupTest::suppressInfoBoxes() {
  for (const QString& flag : {SUGGER9::FlagFile, SUGGER10::FlagFile, INFO5::FlagFile}) writeDataFile(flag, "n\r\n");
}

void StartupTest::expectInfoBoxes(const QStringList& names) {
  for (const QString& name : names) modals.expect(name, [](Form& box) { click(box, QStringLiteral("command1")); });
}

Form* StartupTest::openChoice() {
  Form* choice = openWindow(QStringLiteral("SCELTA"), [] { return new SCELTA; }, OpenMode::Child);
  activateWindow(choice);
  return choice;
}

QStringList StartupTest::entries(QComboBox* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
  return out;
}

void StartupTest::pickCompany(Form& choice, const QString& name) {
  QComboBox* list = companyList(choice);
  // findText matches the whole name with its case and answers -1 when the list lacks it.
  const int index = list->findText(name);
  ASSERT_GE(index, 0) << name.toStdString();
  list->setCurrentIndex(index);
  // Lets events posted by the change run before the caller reads the year list.
  processEvents();
}

} // namespace zenfo::test
