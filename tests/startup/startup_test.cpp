#include "startup_test.h"

#include "common/installation_settings.h"
#include "startup/ui/INFO5.h"
#include "startup/ui/SUGGER10.h"
#include "startup/ui/SUGGER9.h"

#include <QDir>
#include <QFile>

namespace zenfo::test {

namespace {

void resetWorkingContext() {
  CompanyCode.clear();
  CompanyName.clear();
  YearDateMask.clear();
  YearStartText.clear();
  ExchangeText.clear();
}

} // namespace

StartupTest::StartupTest() {
  const QDir installation(QStringLiteral(ZENFO_TEST_INSTALLATION));
  const QStringList files = installation.entryList(QDir::Files);
  EXPECT_TRUE(files.contains(QStringLiteral("dataz.ISD"))) << "no installation in "
                                                           << installation.path().toStdString();
  for (const QString& file : files)
    EXPECT_TRUE(QFile::copy(installation.filePath(file), folders.dataFile(file))) << file.toStdString();
  EXPECT_TRUE(loadDataFilePassword(folders.programPath()));
  resetWorkingContext();
  EXPECT_EQ(VmxOpen(dataFileName("dataz").toStdString(), 0, 3, CompanyFile, dataFilePassword()), 0);
  setProgramEndHandler([this] { ++programEnds; });
  setWorkingContextLabelsHandler([this](QString year, QString companyName) { labels.emplace_back(year, companyName); });
}

// The handlers above count into this fixture: its windows close while it is still whole.
StartupTest::~StartupTest() {
  closeWindows();
}

QString StartupTest::fileName(const QString& year, const QString& company, std::string_view prefix) {
  return dataFileNameFor(DataPath, year, company, prefix);
}

void StartupTest::makeYear(const QString& year, const QString& company) {
  const DataFileInfo& ct = *findDataFile("ct");
  ASSERT_EQ(VmxCreate(fileName(year, company, "ct").toStdString(), ct.keyLength, 0, 0, 0, std::string(ct.templateText)),
            0)
      << year.toStdString();
}

std::optional<QString> StartupTest::storedVersion() {
  for (const std::string& line : dumpDataFile(fileName(ModelYear, ModelCode, "pr")))
    if (line.starts_with("versione|")) return QString::fromStdString(line.substr(line.rfind('|') + 1));
  return std::nullopt;
}

void StartupTest::setVersion(const std::optional<QString>& text) {
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(fileName(ModelYear, ModelCode, "pr").toStdString(), 0, 3, h, dataFilePassword()), 0);
  if (text) {
    CounterRecord counter;
    counter.CounterText = *text;
    EXPECT_EQ(VmxPut(h, "versione", counter.toRecord(), isam::InsertOrReplace), 0);
  } else {
    EXPECT_EQ(VmxDelete(h, "versione"), 0);
  }
  VmxClose(h);
}

CompanyRecord StartupTest::modelCompanyRecord() {
  isam::Record values;
  std::string k2, k3;
  CompanyRecord record;
  EXPECT_EQ(VmxGet(CompanyFile, 0, isam::Find, ModelCode.toStdString(), k2, k3, values), 0);
  EXPECT_TRUE(CompanyRecord::fromRecord(values, record));
  return record;
}

void StartupTest::setModelPassword(const QString& stored) {
  CompanyRecord record = modelCompanyRecord();
  record.CompanyPassword = stored;
  ASSERT_EQ(VmxPut(CompanyFile, ModelCode.toStdString(), record.toRecord(), isam::Rewrite), 0);
}

void StartupTest::makeOldLayoutChart(const std::vector<std::pair<std::string, OldAccountRecord>>& accounts) {
  const std::string name = chartName().toStdString();
  const DataFileInfo& old = oldAccountFile();
  ASSERT_EQ(VmxKill(name), 0);
  ASSERT_EQ(VmxCreate(name, old.keyLength, 0, 0, 0, std::string(old.templateText)), 0);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(name, 0, 3, h, dataFilePassword()), 0);
  for (const auto& [key, account] : accounts) EXPECT_EQ(VmxPut(h, key, account.toRecord(), isam::InsertOnly), 0);
  VmxClose(h);
}

std::string StartupTest::chartLayout() {
  int32_t h = 0;
  std::string layout;
  int keyLength = 0;
  if (VmxOpen(chartName().toStdString(), 0, 3, h, dataFilePassword()) != 0) return "(does not open)";
  isam::fileLayout(h, layout, keyLength);
  VmxClose(h);
  return layout;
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
  const int index = list->findText(name);
  ASSERT_GE(index, 0) << name.toStdString();
  list->setCurrentIndex(index);
  processEvents();
}

} // namespace zenfo::test
