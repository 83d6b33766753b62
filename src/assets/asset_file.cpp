#include "assets/asset_file.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"

namespace zenfo {

namespace {

constexpr std::string_view AssetCounter = "ba";
constexpr int16_t CounterReadSite = 1150;
constexpr int16_t CounterWriteSite = 1151;

int16_t countersArchive() { return int16_t(findDataFile("pr")->archiveCode); }

// The highest asset number in the file, 0 when it is empty.
int32_t highestAssetNumber(const Assets& assets) {
  int32_t highest = 0;
  assets.walk(Assets::primary, Direction::Backward, [&](const Read<AssetRecord>& read) {
    highest = read.key.toInt();
    return false;
  });
  return highest;
}

// Brings counter "ba" up to `floor` when it lags behind it.
bool raiseCounterTo(int32_t floor) {
  const Table<CounterRecord> counters("pr", CounterFile);
  const Read<CounterRecord> current = counters.find(std::string(AssetCounter));
  IsamStatus = current.status == isam::NotFound ? int16_t(isam::Ok) : current.status;
  ReportArchiveError(IsamStatus, OpRead, countersArchive(), CounterReadSite);
  if (IsamStatus != isam::Ok) return false;
  if (current.ok() && current.record.CounterValue >= floor) return true;
  CounterRecord raised = current.record;
  raised.CounterValue = floor;
  IsamStatus = counters.put(std::string(AssetCounter), raised, isam::InsertOrReplace);
  ReportArchiveError(IsamStatus, OpWrite, countersArchive(), CounterWriteSite);
  return IsamStatus == isam::Ok;
}

struct CounterLock {
  bool held = lockCounter(AssetCounter);
  ~CounterLock() {
    if (held) unlockCounter(AssetCounter);
  }
};

} // namespace

AssetFileSession::AssetFileSession() {
  // A session inside another one (a rule that reads within a walk) shares the open file.
  if (AssetFile != 0) {
    opened_ = true;
    nested_ = true;
    return;
  }
  OpenAssetFile();
  opened_ = IsamStatus == isam::Ok;
}

AssetFileSession::~AssetFileSession() {
  if (nested_) return;
  const int16_t status = IsamStatus;
  CloseAssetFile();
  // The operation's own status outlives the close, which reports its own failure.
  if (IsamStatus == isam::Ok) IsamStatus = status;
}

Assets assetsTable() { return Assets("ba", AssetFile); }

QString assetKeyFor(int32_t number) { return QString::fromStdString(counterKey(AssetCounter, number)); }

bool matchesAssetFilter(const QString& filter, const QString& value) {
  return filter.isEmpty() || filter.compare(value, Qt::CaseInsensitive) == 0;
}

Read<AssetRecord> findAssetByDescription(const QString& description) {
  Read<AssetRecord> read = assetsTable().find(AssetDescriptionIndex, description.trimmed());
  IsamStatus = read.status;
  return read;
}

Read<AssetRecord> readAsset(const QString& key) {
  Read<AssetRecord> read = assetsTable().find(key);
  IsamStatus = read.status;
  return read;
}

void walkAssets(const AssetVisitor& visit) {
  IsamStatus = assetsTable().walk(AssetDescriptionIndex, Direction::Forward, [&](const Read<AssetRecord>& read) {
    return visit(read.key, read.record);
  });
}

Outcome insertNewAsset(const AssetRecord& record) {
  // The lock comes before the unit and is let go after it ends, so the number and the record
  // reach the files together before another workstation reads the counter.
  const CounterLock lock;
  if (!lock.held) return Outcome::failure();
  const Assets assets = assetsTable();
  TableUnit unit(assets, Table<CounterRecord>("pr", CounterFile));
  if (!unit.ok()) {
    IsamStatus = unit.status();
    ReportArchiveError(IsamStatus, OpWrite, AssetsArchive, AssetInsertSite);
    return Outcome::failure();
  }
  if (!raiseCounterTo(highestAssetNumber(assets))) return Outcome::failure();

  QString key;
  do {
    const std::optional<int32_t> number = takeCounterNumber(AssetCounter, CounterReadSite, CounterWriteSite);
    if (!number) return Outcome::failure();
    key = assetKeyFor(*number);
    IsamStatus = assets.put(key, record, isam::InsertOnly);
  } while (IsamStatus == isam::Duplicate);
  if (IsamStatus == isam::Ok) IsamStatus = unit.commit();
  ReportArchiveError(IsamStatus, OpWrite, AssetsArchive, AssetInsertSite);
  if (IsamStatus != isam::Ok) return Outcome::failure();
  return Outcome::success(key);
}

bool rewriteAsset(const QString& key, const AssetRecord& record, AssetWriteSite site) {
  IsamStatus = assetsTable().put(key, record, isam::Rewrite);
  ReportArchiveError(IsamStatus, OpWrite, AssetsArchive, site);
  return IsamStatus == isam::Ok;
}

bool removeAssetRecord(const QString& key) {
  IsamStatus = assetsTable().remove(key);
  ReportArchiveError(IsamStatus, OpDelete, AssetsArchive, AssetDeleteSite);
  return IsamStatus == isam::Ok;
}

} // namespace zenfo
