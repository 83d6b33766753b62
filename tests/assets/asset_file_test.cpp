// The asset file: numbering new assets from counter "ba" and the file, the record as stored,
// and two workstations registering at once.
#include "assets/asset_file.h"
#include "common/archive_errors.h"
#include "common/work_session.h"
#include "assets/depreciation_plan.h"

#include "common/company_year_fixture.h"
#include "common/data_file_access.h"
#include "support/data_seeding.h"
#include "support/failed_sync.h"
#include "support/stored_record.h"

#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {
namespace {

class AssetFileTest : public CompanyYearTest {
 protected:
  static AssetRecord asset(const QString& description) {
    AssetRecord r;
    r.AssetDescription = description;
    r.AmountToDepreciate = 1000;
    return r;
  }
  static Outcome insert(const AssetRecord& record) {
    WorkSession session;
    session.useShared<AssetRecord>();
    return insertNewAsset(record);
  }
  static QStringList keys() {
    QStringList out;
    for (const std::string& line : dump("ba")) out << QString::fromStdString(line.substr(0, line.find('|')));
    return out;
  }
};

TEST_F(AssetFileTest, NumbersFollowTheLargerOfCounterAndFile) {
  EXPECT_EQ(insert(asset("Tornio")).key, "00001");
  EXPECT_EQ(counter("ba")->CounterValue, 1);

  // The year's counter lagging behind the company's file: the number after the highest key,
  // the counter raised to it.
  {
    WorkSession session;
    session.useShared<AssetRecord>();
    ASSERT_EQ(assetsTable().put("00042", asset("Fresa"), isam::InsertOnly), 0);
  }
  setCounter("ba", 5, "testo");
  EXPECT_EQ(insert(asset("Trapano")).key, "00043");
  EXPECT_EQ(counter("ba")->CounterValue, 43);
  EXPECT_EQ(counter("ba")->CounterText, "testo");

  // A counter ahead of the file goes on from itself.
  setCounter("ba", 70);
  EXPECT_EQ(insert(asset("Pressa")).key, "00071");
  EXPECT_EQ(keys(), (QStringList{"00001", "00042", "00043", "00071"}));
  EXPECT_TRUE(messages.shown().empty());
}

// The disk fails the n-th sync of a registration, for every n: the asset is registered exactly
// when it is in the file, and one registered with a failure is told once as not confirmed by the
// disk, never as a failure the operator would answer by registering it again.
TEST_F(AssetFileTest, AnAssetTheDiskDidNotConfirmIsRegisteredAndToldOnce) {
  int notConfirmed = 0;
  qsizetype before = 0;
  failEachSyncInTurn(
      [&] {
        before = keys().size();
        messages.clear();
        return insert(asset("Tornio"));
      },
      [&](const Outcome& outcome) {
        EXPECT_EQ(keys().size(), outcome.done() ? before + 1 : before);
        if (outcome.done() && !messages.shown().empty()) {
          ++notConfirmed;
          ASSERT_EQ(messages.shown().size(), 1u);
          EXPECT_TRUE(messages.prompts().front().contains(archiveFailureReason(isam::NotConfirmed)));
        }
      });
  EXPECT_GT(notConfirmed, 0);
}

TEST_F(AssetFileTest, ANumberPastTheKeyWidthIsRefusedWritingNothing) {
  setCounter("ba", 99999);
  const Outcome refused = insert(asset("Tornio"));
  EXPECT_TRUE(refused.failed());
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].prompt.startsWith("Il progressivo ba ha raggiunto il numero massimo"));
  EXPECT_TRUE(keys().isEmpty());
  EXPECT_EQ(counter("ba")->CounterValue, 99999);
}

TEST_F(AssetFileTest, ARecordKeepsEveryFieldAndARewriteItsSpares) {
  AssetRecord r = asset("Tornio CNC");
  r.AssetCategory = "Macchinari";
  r.AssetClass = "B";
  r.DepreciationPercent = 12.5;
  r.PurchaseDocument = "Fatt. 12";
  r.PurchaseDate = "03/02/2016";
  r.AssetCost = 1200.5;
  r.AlreadyDepreciated = 200.5;
  r.AssetNote = "reparto 2";
  r.HalfFirstYearFlag = 1;
  r.SpareText2 = "riserva";
  r.SpareAmount3 = 7.25;
  PlanGridArray plan = BuildDepreciationPlan({Currency::fromWhole(1000), {}, Currency::fromWhole(1000),
                                              Currency::fromUnits(125000), "03/02/2016", true})
                           .plan;
  plan.row(1).booked = true;
  plan.row(2).note = "revisione";
  plan.intoRecord(r);
  ASSERT_EQ(r.LastPlanRow, 8);

  const Outcome done = insert(r);
  ASSERT_TRUE(done.done());
  WorkSession session;
  session.useShared<AssetRecord>();
  Read<AssetRecord> read = findAssetByDescription("  Tornio CNC ");
  ASSERT_TRUE(read);
  EXPECT_EQ(read.key, done.key);
  EXPECT_EQ(read.record(), r);
  EXPECT_EQ(read.record().planRow(9), PlanRow{});
  EXPECT_FALSE(findAssetByDescription("tornio cnc")); // the engine's collation: case counts

  AssetRecord changed = read.record();
  changed.AssetNote = "spostato";
  ASSERT_TRUE(rewriteAsset(read.key, changed, AssetChangeSite));
  EXPECT_EQ(storedRecord(readAsset(read.key)), changed);
  EXPECT_EQ(storedRecord(readAsset(read.key)).SpareText2, "riserva");
  EXPECT_EQ(storedRecord(readAsset(read.key)).SpareAmount3, 7.25);
}

TEST_F(AssetFileTest, TheWalkGoesInDescriptionOrder) {
  for (const char* d : {"Pressa", "Auto", "Zappa", "Muletto"}) ASSERT_TRUE(insert(asset(d)).done());
  WorkSession session;
  session.useShared<AssetRecord>();
  QStringList seen;
  EXPECT_TRUE(walkAssets([&](const QString&, const AssetRecord& r) {
    seen << r.AssetDescription;
    return true;
  }));
  EXPECT_EQ(seen, (QStringList{"Auto", "Muletto", "Pressa", "Zappa"}));
  ASSERT_TRUE(removeAssetRecord("00002"));
  EXPECT_FALSE(findAssetByDescription("Auto"));
}

TEST_F(AssetFileTest, TwoProcessesRegisteringAtOnceGetDistinctNumbers) {
  constexpr int PerProcess = 25;
  EXPECT_EQ(workingContext().closeQuietly<CounterRecord>(), 0); // each process opens "pr" for itself
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      if (workingContext().openQuietly<CounterRecord>() != 0) ::_exit(2);
      for (int n = 0; n < PerProcess; ++n)
        if (!insert(asset(QStringLiteral("Bene %1-%2").arg(p).arg(n))).done()) ::_exit(3);
      ::_exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  QStringList expected;
  for (int n = 1; n <= 2 * PerProcess; ++n) expected << assetKeyFor(n);
  EXPECT_EQ(keys(), expected);
  EXPECT_EQ(counter("ba")->CounterValue, 2 * PerProcess);
}

} // namespace
} // namespace zenfo::test
