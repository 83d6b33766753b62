// The conversion of an old-layout chart of accounts, run by the company choice or on its own:
// every account kept, once, and the year's chart never left half converted.
#include "startup_test.h"

#include "isam/internal.h"
#include "startup/chart_layout_upgrade.h"
#include "startup/company_choice.h"
#include "support/data_seeding.h"
#include "support/working_context.h"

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
  for (const auto& [key, account] : readRecords<AccountRecord>(yearFile(ModelYear, ModelCode, "pc"))) {
    OldAccountRecord old;
    static_cast<AccountLeadingFields&>(old) = account;
    old.SpareAmount1 = 12.5;
    old.SpareAmount6 = -3;
    old.Phone = QStringLiteral("0521 %1").arg(QString::fromStdString(key));
    accounts.emplace_back(key, old);
  }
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
    useCompanyYear(ModelCode, ModelYear);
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
  ASSERT_TRUE(workingContext().isOpen<AccountRecord>());
  const Read<AccountRecord> byName = chartTable().findBy<&AccountRecord::AccountName>(accounts[10].second.AccountName);
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName.key.toStdString(), accounts[10].first);
  EXPECT_TRUE(chartTable().findBy<&AccountRecord::AccountType>("m"));

  // The next choice of the same company-year converts nothing: a number written since stays.
  const Read<AccountRecord> third = chartTable().find("00003");
  ASSERT_TRUE(third);
  AccountRecord account = third.record();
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
    EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0);
    EXPECT_EQ(workingContext().closeQuietly<YearStatusRecord>(), 0);
    EXPECT_EQ(workingContext().closeQuietly<AccountRecord>(), 0);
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
  removeFile(yearFile(ModelYear, ModelCode, "pr"));
  chooseModelCompany({"SUGGER10", "INFO5"});
  // The failed open of "pr" is reported; the choice goes on and completes.
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_TRUE(messages.shown().back().prompt.contains("Posizione:  1302\r")) << messages.shown().back().prompt.toStdString();
  EXPECT_FALSE(workingContext().isOpen<CounterRecord>());
  EXPECT_EQ(chartLayout(), std::string(oldAccountFile().templateText));
  EXPECT_EQ(dumpDataFile(chartName()), oldDump);
  EXPECT_TRUE(workingContext().isOpen<AccountRecord>());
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
  ASSERT_EQ(datafiles::open(chartName(), h), isam::DamagedMap);

  EXPECT_EQ(upgrade(), ChartUpgradeOutcome::AlreadyCurrent);
  EXPECT_EQ(dumpDataFile(chartName()), convertedDump(oldDump));
}

TEST_F(ChartUpgradeTest, AScratchFileLeftBehindHoldsNothingOfTheNewChart) {
  // Another company's accounts under the scratch name, as an interrupted conversion leaves them.
  useCompanyYear(ModelCode, ModelYear);
  const DataFileRef scratch{chartUpgradeScratchFile(), "pc"};
  AccountRecord stranger;
  stranger.AccountName = "Cliente di un'altra azienda";
  createFileWithRecords(scratch, {{"00777", stranger.toRecord()}});

  ASSERT_EQ(upgrade(), ChartUpgradeOutcome::Converted);
  EXPECT_EQ(dumpDataFile(chartName()), convertedDump(oldDump));
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(ChartUpgradeTest, AYearWithoutChartGetsAnEmptyOneOfTheCurrentLayout) {
  removeFile({chartName(), "pc"});
  EXPECT_EQ(upgrade(), ChartUpgradeOutcome::Converted);
  EXPECT_EQ(chartLayout(), currentLayout());
  EXPECT_TRUE(dumpDataFile(chartName()).empty());
  // The missing chart was reported.
  ASSERT_FALSE(messages.shown().empty());
  EXPECT_TRUE(messages.shown().back().prompt.contains("Posizione:  9999\r"));
}

} // namespace
} // namespace zenfo::test
