// The conversion of an old-layout chart of accounts, run by the company choice or on its own:
// every account kept, once, and the year's chart never left half converted.
#include "startup_test.h"

#include "isam/internal.h"
#include "startup/chart_layout_upgrade.h"
#include "startup/company_choice.h"
#include "support/data_seeding.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace zenfo::test {
namespace {

using Accounts = std::vector<std::pair<std::string, OldAccountRecord>>;

// The model company's predefined accounts as a version before 9 kept them, with something in
// the six numbers the conversion does not carry over.
Accounts modelAccountsInOldLayout() {
  Accounts accounts;
  int32_t h = 0;
  const std::string chart = dataFileNameFor(DataPath, ModelYear, ModelCode, "pc").toStdString();
  EXPECT_EQ(VmxOpen(chart, 0, 3, h, dataFilePassword()), 0);
  isam::Record values;
  std::string k2, key;
  while (VmxGet(h, 0, isam::Next, {}, k2, key, values) == 0) {
    AccountRecord account;
    EXPECT_TRUE(AccountRecord::fromRecord(values, account));
    OldAccountRecord old;
    static_cast<AccountLeadingFields&>(old) = account;
    old.SpareAmount1 = 12.5;
    old.SpareAmount6 = -3;
    old.Phone = QStringLiteral("0521 %1").arg(QString::fromStdString(key));
    accounts.emplace_back(key, old);
  }
  VmxClose(h);
  return accounts;
}

// What the old chart's dump becomes: the six numbers zero, fifteen new fields empty or zero.
std::vector<std::string> convertedDump(const std::vector<std::string>& oldDump) {
  std::vector<std::string> out;
  for (const std::string& line : oldDump) {
    const QStringList fields = QString::fromStdString(line).split(u'|');  // key, then 26 fields
    QStringList converted = fields.mid(0, 20);
    for (int i = 0; i < 6; ++i) converted << "0";
    converted << fields[26];
    for (int i = 0; i < 4; ++i) converted << "";
    converted << "0";
    for (int i = 0; i < 10; ++i) converted << "";
    out.push_back(converted.join(u'|').toStdString());
  }
  return out;
}

QByteArray diskBytes(const QString& logical, const char* extension) {
  QFile file(QString::fromStdString(isam::canonicalPath(logical.toStdString())) + extension);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ChartUpgradeTest : public StartupTest {
 protected:
  ChartUpgradeTest() {
    accounts = modelAccountsInOldLayout();
    makeOldLayoutChart(accounts);
    oldDump = dumpDataFile(chartName());
  }

  // The conversion on its own, for the model company-year.
  static ChartUpgradeOutcome upgrade() {
    CompanyCode = ModelCode;
    WorkYear = ModelYear;
    return UpgradeChartLayout();
  }

  void chooseModelCompany(const QStringList& infoBoxes) {
    QPointer<Form> choice = openChoice();
    pickCompany(*choice, ModelCompany);
    expectInfoBoxes(infoBoxes);
    click(*choice, "command1");
    EXPECT_TRUE(isClosed(choice));
  }

  QStringList leftovers() const {
    return QDir(DataPath).entryList({QStringLiteral("*temppc*"), QStringLiteral("*.tmp")}, QDir::Files);
  }

  Accounts accounts;
  std::vector<std::string> oldDump;
};

std::string currentLayout() { return std::string(findDataFile("pc")->templateText); }

TEST_F(ChartUpgradeTest, AnOldChartIsConvertedOnceKeepingEveryAccount) {
  ASSERT_EQ(oldDump.size(), 49u);
  setVersion(QStringLiteral("8.5.3"));
  chooseModelCompany({"SUGGER9", "SUGGER10", "INFO5"});

  EXPECT_EQ(chartLayout(), currentLayout());
  EXPECT_EQ(dumpDataFile(chartName()), convertedDump(oldDump));
  EXPECT_EQ(storedVersion(), CurrentDataVersion);
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
  // The chart the choice opened is the converted one, and its indexes find the accounts.
  isam::Record values;
  std::string k2, key;
  ASSERT_NE(AccountFile, 0);
  ASSERT_EQ(VmxGet(AccountFile, 1, isam::Find, accounts[10].second.AccountName.toStdString(), k2, key, values), 0);
  EXPECT_EQ(key, accounts[10].first);
  EXPECT_EQ(VmxGet(AccountFile, 11, isam::Find, "m", k2, key, values), 0);

  // The next choice of the same company-year converts nothing: a number written since stays.
  AccountRecord account;
  ASSERT_EQ(VmxGet(AccountFile, 0, isam::Find, "00003", k2, key, values), 0);
  ASSERT_TRUE(AccountRecord::fromRecord(values, account));
  account.SpareAmount2 = 77;
  ASSERT_EQ(chartTable().put("00003", account, isam::Rewrite), 0);
  const auto afterFirst = dumpDataFile(chartName());
  chooseModelCompany({"SUGGER10", "INFO5"});
  EXPECT_EQ(dumpDataFile(chartName()), afterFirst);
}

TEST_F(ChartUpgradeTest, TheDataVersionDecidesWhetherTheChoiceConverts) {
  struct Case {
    const char* what;
    std::optional<QString> version;
    bool converts;
  };
  const Case cases[] = {
      {"no version counter", std::nullopt, true},
      {"an empty version", QString(), true},
      {"version 8", QStringLiteral("8.0.1"), true},
      {"version 9", QStringLiteral("9.0.0"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeOldLayoutChart(accounts);
    setVersion(c.version);
    if (c.converts) {
      chooseModelCompany({"SUGGER9", "SUGGER10", "INFO5"});
    } else {
      chooseModelCompany({"SUGGER10", "INFO5"});
    }
    EXPECT_EQ(chartLayout(), c.converts ? currentLayout() : std::string(oldAccountFile().templateText));
    EXPECT_EQ(storedVersion(), CurrentDataVersion);
    closeYearFilesQuietly();
  }
}

TEST_F(ChartUpgradeTest, AChartOfTheCurrentLayoutIsNeverConvertedAgain) {
  ASSERT_EQ(upgrade(), ChartUpgradeOutcome::Converted);
  const auto converted = dumpDataFile(chartName());
  ASSERT_EQ(converted, convertedDump(oldDump));
  // An old version text on a chart that is current already: the box follows, the chart stays.
  setVersion(QStringLiteral("8.0"));
  chooseModelCompany({"SUGGER9", "SUGGER10", "INFO5"});
  EXPECT_EQ(dumpDataFile(chartName()), converted);
  EXPECT_EQ(storedVersion(), CurrentDataVersion);
  EXPECT_EQ(upgrade(), ChartUpgradeOutcome::AlreadyCurrent);
}

TEST_F(ChartUpgradeTest, WithoutTheCountersFileTheChartIsLeftAlone) {
  setVersion(QStringLiteral("8.0"));
  ASSERT_EQ(VmxKill(fileName(ModelYear, ModelCode, "pr").toStdString()), 0);
  chooseModelCompany({"SUGGER10", "INFO5"});
  // The failed open of "pr" is reported; the choice goes on and completes.
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_TRUE(messages.shown().back().prompt.endsWith(" 1302")) << messages.shown().back().prompt.toStdString();
  EXPECT_EQ(CounterFile, 0);
  EXPECT_EQ(chartLayout(), std::string(oldAccountFile().templateText));
  EXPECT_EQ(dumpDataFile(chartName()), oldDump);
  EXPECT_NE(AccountFile, 0);
  EXPECT_EQ(labels.size(), 1u);
}

TEST_F(ChartUpgradeTest, AChartThatCannotBeReadToTheEndIsNotReplaced) {
  // One account in the middle of the file can no longer be read.
  {
    sqlite3* db = nullptr;
    const std::string isd = isam::canonicalPath(chartName().toStdString()) + ".ISD";
    ASSERT_EQ(sqlite3_open_v2(isd.c_str(), &db, SQLITE_OPEN_READWRITE, isam::detail::vfsName()), SQLITE_OK);
    isam::detail::registerCollation(db);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE records SET d = x'0102' WHERE k = '00025'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const QByteArray records = diskBytes(chartName(), ".ISD");
  const QByteArray map = diskBytes(chartName(), ".ISM");
  setVersion(QStringLiteral("8.0"));
  chooseModelCompany({"SUGGER9", "SUGGER10", "INFO5"});

  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].title, "Errore (aggiorna pc)");
  EXPECT_EQ(messages.shown()[0].style, 48);
  EXPECT_EQ(diskBytes(chartName(), ".ISD"), records);
  EXPECT_EQ(diskBytes(chartName(), ".ISM"), map);
  // Not stamped: the next choice tries again.
  EXPECT_EQ(storedVersion(), "8.0");
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(ChartUpgradeTest, AFullDiskLeavesTheOldChart) {
  isam::setDiskFullFault(true);
  const ChartUpgradeOutcome outcome = upgrade();
  isam::setDiskFullFault(false);
  EXPECT_EQ(outcome, ChartUpgradeOutcome::Failed);
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_EQ(messages.shown().back().title, "Errore (aggiorna pc)");
  EXPECT_EQ(chartLayout(), std::string(oldAccountFile().templateText));
  EXPECT_EQ(dumpDataFile(chartName()), oldDump);
  // Once the disk has room the conversion completes.
  EXPECT_EQ(upgrade(), ChartUpgradeOutcome::Converted);
  EXPECT_EQ(dumpDataFile(chartName()), convertedDump(oldDump));
}

TEST_F(ChartUpgradeTest, AnInterruptionBetweenRecordsAndMapIsRepairedAtTheNextChoice) {
  const QByteArray oldMap = diskBytes(chartName(), ".ISM");
  ASSERT_EQ(upgrade(), ChartUpgradeOutcome::Converted);
  // The new records in place, the old map still beside them.
  QFile map(QString::fromStdString(isam::canonicalPath(chartName().toStdString())) + ".ISM");
  ASSERT_TRUE(map.open(QIODevice::WriteOnly | QIODevice::Truncate));
  map.write(oldMap);
  map.close();
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(chartName().toStdString(), 0, 3, h, dataFilePassword()), isam::DamagedMap);

  EXPECT_EQ(upgrade(), ChartUpgradeOutcome::AlreadyCurrent);
  EXPECT_EQ(dumpDataFile(chartName()), convertedDump(oldDump));
}

TEST_F(ChartUpgradeTest, AScratchFileLeftBehindHoldsNothingOfTheNewChart) {
  // Another company's accounts under the scratch name, as an interrupted conversion leaves them.
  CompanyCode = ModelCode;
  WorkYear = ModelYear;
  const std::string scratch = chartUpgradeScratchFile().toStdString();
  const DataFileInfo& pc = *findDataFile("pc");
  ASSERT_EQ(VmxCreate(scratch, pc.keyLength, 0, 0, 0, std::string(pc.templateText)), 0);
  int32_t h = 0;
  ASSERT_EQ(VmxOpen(scratch, 0, 3, h, dataFilePassword()), 0);
  AccountRecord stranger;
  stranger.AccountName = "Cliente di un'altra azienda";
  ASSERT_EQ(VmxPut(h, "00777", stranger.toRecord(), isam::InsertOnly), 0);
  VmxClose(h);

  ASSERT_EQ(upgrade(), ChartUpgradeOutcome::Converted);
  EXPECT_EQ(dumpDataFile(chartName()), convertedDump(oldDump));
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(ChartUpgradeTest, AYearWithoutChartGetsAnEmptyOneOfTheCurrentLayout) {
  ASSERT_EQ(VmxKill(chartName().toStdString()), 0);
  EXPECT_EQ(upgrade(), ChartUpgradeOutcome::Converted);
  EXPECT_EQ(chartLayout(), currentLayout());
  EXPECT_TRUE(dumpDataFile(chartName()).empty());
  // The missing chart was reported.
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_TRUE(messages.shown().back().prompt.endsWith(" 9999"));
}

} // namespace
} // namespace zenfo::test
