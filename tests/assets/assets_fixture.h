// The fixture of the asset windows' tests: the GUI test driver over company AB's 2016 file set
// as a new company gets it (an empty asset file, counter "ba" at 0), "pr" open in the working context
// as the company choice leaves it. Helpers put assets in directly and read them back.
#pragma once

#include "assets/asset_change.h"
#include "assets/asset_file.h"
#include "common/work_session.h"
#include "assets/depreciation_plan.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/ui/lookups/ricerca.h"
#include "common/records/file_table.h"
#include "common/data_file_dump.h"
#include "support/data_seeding.h"
#include "support/gui_test.h"
#include "support/expected_text.h"
#include "support/other_process.h"
#include "support/working_context.h"

class QListWidget;

namespace zenfo {
class PlanGrid;
}

#include <optional>
#include <string>
#include <vector>

namespace zenfo::test {

// An expected text of expected/, empty when the file is missing.
QString expectedAssetText(const QString& name);
// The texts of a list's lines, in order.
QStringList listedLines(const QListWidget* list);
// Keys as the operator types them into a cell of the grid, the first one opening its editor;
// Enter stores the cell when `commit`.
void typeIntoPlanCell(PlanGrid& grid, int row, int column, const QString& text, bool commit = true);

class AssetsTest : public GuiTest {
 protected:
  void SetUp() override {
    useCompany(QStringLiteral("AB"));
    workingContext().editCompany().CompanyName = QStringLiteral("ROSSI SRL");
    IsamStatus = isam::Ok;
    seedNewCompanyYear();
    openInUse<CounterRecord>();
    registerLookupWindows();
  }

  static Currency money(const char* text) { return *Currency::fromText(QString::fromLatin1(text)); }

  // An asset with a computed plan, stored under `key` as another window would have left it.
  static AssetRecord putAsset(const QString& key, const QString& description, const char* amount, const char* percent,
                              std::initializer_list<int> bookedRows = {}, const QString& purchaseDate = "10/03/2016") {
    AssetRecord r;
    r.AssetDescription = description;
    r.AssetCost = money(amount).toDouble();
    r.AmountToDepreciate = r.AssetCost;
    r.DepreciationPercent = money(percent).toDouble();
    r.PurchaseDate = purchaseDate;
    PlanGridArray plan =
        BuildDepreciationPlan({money(amount), {}, money(amount), money(percent), purchaseDate, false}).plan;
    for (int i : bookedRows) plan.row(i).booked = true;
    plan.intoRecord(r);
    WorkSession session;
    session.useShared<AssetRecord>();
    EXPECT_EQ(assetsTable().put(key, r, isam::InsertOnly), 0) << key.toStdString();
    return r;
  }

  [[nodiscard]] static std::optional<AssetRecord> storedAsset(const QString& key) {
    WorkSession session;
    session.useShared<AssetRecord>();
    const Read<AssetRecord> read = readAsset(key);
    if (!read) return std::nullopt;
    return read.record();
  }

  // The keys of every stored asset, in order.
  static std::vector<std::string> storedKeys() {
    { WorkSession().useShared<AssetRecord>(); } // makes sure of the file
    return dumpKeys("ba");
  }

  [[nodiscard]] static std::optional<int32_t> counter(const std::string& name) {
    const Read<CounterRecord> read = workingContext().table<CounterRecord>().find(name);
    if (!read) return std::nullopt;
    return read.record().CounterValue;
  }

  // Another workstation changing the stored asset `key` under its lock, in a process of its own;
  // true when its rewrite went through.
  static bool changedElsewhere(const QString& key, const std::function<void(AssetRecord&)>& change) {
    return exitCodeOf(runElsewhere([&] {
             // The parent's connections, open or not at the fork, stay the parent's.
             workingContext().forget<AssetRecord>();
             workingContext().forget<CounterRecord>();
             WorkSession session;
             if (!session.useShared<AssetRecord>()) return 90;
             const Outcome written = rewriteAssetLocked(
                 key,
                 [&](AssetRecord& stored) {
                   change(stored);
                   return Outcome::success();
                 },
                 AssetChangeSite);
             return written.done() ? 0 : 1;
           })) == 0;
  }

 private:
  static std::vector<std::string> dumpKeys(std::string_view prefix) {
    std::vector<std::string> keys;
    for (const std::string& line : dumpDataFile(dataFileName(prefix))) keys.push_back(line.substr(0, line.find('|')));
    return keys;
  }
};

} // namespace zenfo::test
