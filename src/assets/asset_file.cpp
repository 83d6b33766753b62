/*
 * Reads and writes the company's assets and gives new ones their number. The scans and walks turn
 * a read that broke off into a failure, so a partial result does not pass for a whole one. An
 * insert ties two files together: under the counter's lock and in one unit it raises the counter
 * to the highest number in use, takes the next number, stores the asset and commits.
 */
#include "assets/asset_file.h"

#include "common/archive_errors.h"
#include "common/counters.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/typed_text.h"
#include "common/work_session.h"
#include "common/working_context.h"

namespace zenfo {

namespace {

// One name for the counter's record, its lock and the asset keys built from it; the three must
// agree.
constexpr std::string_view AssetCounter = "ba";
constexpr int16_t CounterReadSite = 1150;
constexpr int16_t CounterWriteSite = 1151;
constexpr int16_t AssetWalkSite = 1160;

[[nodiscard]] int16_t countersArchive() { return int16_t(findDataFile("pr")->archiveCode); }

// The highest asset number in the file, 0 when it is empty; none when it could not be read
// (reported): no counter is raised from a number that may not be the highest.
[[nodiscard]] std::optional<int32_t> highestAssetNumber(const Assets& assets) {
  int32_t highest = 0;
  // Going backward, the first record met has the highest key, so the visitor stops at once. This
  // relies on the zero-padded keys: "00012" sorts after "00009", as 12 comes after 9. An empty
  // file ends in NotFound and leaves 0.
  const isam::Status status = assets.walk(Assets::primary, Direction::Backward, [&](const Read<AssetRecord>& read) {
    highest = read.key.toInt();
    return false;
  });
  if (status != isam::NotFound && !readFinished(status, AssetsArchive, AssetWalkSite)) return std::nullopt;
  return highest;
}

// Brings counter "ba" up to `floor` when it lags behind it.
bool raiseCounterTo(int32_t floor) {
  const Table<CounterRecord> counters = workingContext().table<CounterRecord>();
  const Read<CounterRecord> current = counters.find(std::string(AssetCounter));
  // A missing counter record is no error but a counter yet to be made: it is taken as Ok here and
  // inserted below, even for a floor of 0.
  const isam::Status read = current.status() == isam::NotFound ? isam::Status(isam::Ok) : current.status();
  ReportArchiveError(read, OpRead, countersArchive(), CounterReadSite);
  if (read != isam::Ok) return false;
  // The counter moves up, never down: with floor 12, a counter at 15 stays, while one at 7 becomes
  // 12 and the next number is 13.
  if (current.ok() && current.record().CounterValue >= floor) return true;
  CounterRecord raised = current.ok() ? current.record() : CounterRecord{};
  raised.CounterValue = floor;
  const isam::Status written = counters.put(std::string(AssetCounter), raised, isam::InsertOrReplace);
  ReportArchiveError(written, OpWrite, countersArchive(), CounterWriteSite);
  return written == isam::Ok;
}

} // namespace

Assets assetsTable() { return workingContext().table<AssetRecord>(); }

QString assetKeyFor(int32_t number) { return QString::fromStdString(counterKey(AssetCounter, number)); }

bool matchesAssetFilter(const QString& filter, const QString& value) {
  return filter.isEmpty() || filter.compare(value, Qt::CaseInsensitive) == 0;
}

Read<AssetRecord> findAssetByDescription(const QString& description) {
  return assetsTable().find(AssetDescriptionIndex, description.trimmed());
}

Lookup findAssetNamedAlike(const QString& description, const QString& besides, int16_t position, QString* key) {
  const Assets assets = assetsTable();
  const QString same = sameTextKey(description);
  std::optional<QString> found;
  // The index is scanned without bounds, because texts that sameTextKey makes equal can lie far
  // apart in it; the first match ends the scan.
  const isam::Status ended = assets.scan(AssetDescriptionIndex, std::nullopt, std::nullopt, Direction::Forward,
                                    [&](const Read<AssetRecord>& read) {
                                      if (read.key == besides || sameTextKey(read.record().AssetDescription) != same)
                                        return true;
                                      found = read.key;
                                      return false;
                                    });
  // Judged before `found`: a scan that broke off cannot prove the description free.
  if (!readFinished(ended, assets.archive(), position)) return Lookup::Failed;
  if (!found) return Lookup::NotFound;
  if (key) *key = *found;
  return Lookup::Found;
}

Read<AssetRecord> readAsset(const QString& key) {
  return assetsTable().find(key);
}

Lookup lookUpAssetShown(const QString& description, Read<AssetRecord>& found, int16_t position) {
  WorkSession session;
  if (!session.useShared<AssetRecord>()) return Lookup::Failed; // the open reported it
  found = assetsTable().find(AssetDescriptionIndex, description);
  return lookUp(found, AssetsArchive, position);
}

bool walkAssets(const AssetVisitor& visit) {
  const isam::Status status = assetsTable().walk(AssetDescriptionIndex, Direction::Forward, [&](const Read<AssetRecord>& read) {
    return visit(read.key, read.record());
  });
  // The walk ends past the last asset (1), or where `visit` stopped it (0).
  return status == isam::NotFound || readFinished(status, AssetsArchive, AssetWalkSite);
}

std::optional<std::vector<AssetRecord>> assetsInOrder() {
  std::vector<AssetRecord> assets;
  // This visitor never stops the walk, and a failed walk throws away what was gathered, so the
  // list is whole or absent.
  if (!walkAssets([&](const QString&, const AssetRecord& asset) {
        assets.push_back(asset);
        return true;
      }))
    return std::nullopt;
  // The prints list assets as a reader orders names, not as the description index keeps them.
  sortByName(assets, [](const AssetRecord& asset) { return asset.AssetDescription; });
  return assets;
}

Outcome insertNewAsset(const AssetRecord& record) {
  // The lock comes before the unit and is let go after it ends, so the number and the record
  // reach the files together before another workstation reads the counter.
  WorkSession session;
  if (!session.lockCounter(AssetCounter)) return Outcome::failure();
  const Assets assets = assetsTable();
  if (!session.begin(assets, workingContext().table<CounterRecord>())) {
    ReportArchiveError(session.status(), OpWrite, AssetsArchive, AssetInsertSite);
    return Outcome::failure();
  }
  const std::optional<int32_t> highest = highestAssetNumber(assets);
  // The counter must be level with the file before a number is taken; when the highest number is
  // unknown, nothing is inserted.
  if (!highest || !raiseCounterTo(*highest)) return Outcome::failure();

  QString key;
  isam::Status status = isam::Ok;
  // InsertOnly answers Duplicate for a key already in use, and the loop tries the next number. Any
  // other status ends it, and a number that cannot be had returns from inside.
  do {
    const std::optional<int32_t> number = takeCounterNumber(AssetCounter, CounterReadSite, CounterWriteSite);
    if (!number) return Outcome::failure();
    key = assetKeyFor(*number);
    status = assets.put(key, record, isam::InsertOnly);
  } while (status == isam::Duplicate);
  ReportArchiveError(status, OpWrite, AssetsArchive, AssetInsertSite);
  // The commit is tried only after a successful insert; without it the operation is a failure and
  // no key is given out.
  if (status != isam::Ok || !commitMade(session.commit(), OpWrite, AssetsArchive, AssetInsertSite))
    return Outcome::failure();
  return Outcome::success(key);
}

// Replaces the record whole, so pass one read beforehand with just the wanted fields changed.
bool rewriteAsset(const QString& key, const AssetRecord& record, AssetWriteSite site) {
  const isam::Status status = assetsTable().put(key, record, isam::Rewrite);
  ReportArchiveError(status, OpWrite, AssetsArchive, site);
  return status == isam::Ok;
}

bool removeAssetRecord(const QString& key) {
  const isam::Status status = assetsTable().remove(key);
  ReportArchiveError(status, OpDelete, AssetsArchive, AssetDeleteSite);
  return status == isam::Ok;
}

} // namespace zenfo
