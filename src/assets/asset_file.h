// The company's asset file "ba" as the asset windows use it: finds by description and by
// number, the walk in description order, and the writes, each failure reported under archive
// 34 ("beni amm.") at its site's position. The calls work on "ba", which each operation
// opens for its span with WorkSession::useShared<AssetRecord>() (made sure of first, as
// OpenAssetFile does): a session begun while the file is open uses it and leaves it open.
#pragma once

#include "common/lookups/look_up.h"
#include "common/forms/outcome.h"
#include "common/records/asset_record.h"
#include "common/records/table.h"
#include "common/work_session.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

using Assets = Table<AssetRecord>;

inline constexpr int16_t AssetsArchive = 34;
inline constexpr Assets::Index AssetDescriptionIndex = Assets::on<&AssetRecord::AssetDescription>;

// Where each write of "ba" is reported.
enum AssetWriteSite : int16_t {
  AssetInsertSite = 1152,
  AssetChangeSite = 1153,
  AssetDisposalSite = 1154,
  AssetBookingSite = 1155,
  AssetManualPlanSite = 1159,
  AssetDeleteSite = 9221,
};

// "ba" of the working context.
Assets assetsTable();

// The key of asset number n: five digits with leading zeros.
QString assetKeyFor(int32_t number);

// Exact find of a description, compared as the engine compares (case-sensitive) and looked up
// trimmed, as every description is stored.
Read<AssetRecord> findAssetByDescription(const QString& description);
Read<AssetRecord> readAsset(const QString& key);

// Whether another asset than `besides` (a key; empty for none) has a description the office would
// take for `description`: the same once on one line, accents composed, blanks of any kind read as
// one and the apostrophes as one (typed_text.h, sameTextKey); capitals tell descriptions apart.
// Found with its key in `key`; a read that failed is reported as a read at `position`.
[[nodiscard]] Lookup findAssetNamedAlike(const QString& description, const QString& besides, int16_t position,
                                         QString* key = nullptr);

// The asset of exactly that description (as typed), for a window that shows or prints it, with
// "ba" opened for the look-up unless it is open: `found` holds the read. A file that did not
// open, or a read that failed, is Failed and reported (the read at `position`).
Lookup lookUpAssetShown(const QString& description, Read<AssetRecord>& found, int16_t position);

// Every asset in description order, until `visit` returns false. False when the file could not be
// read to the end (reported): what was visited is then part of the register, and makes no list,
// total or page.
using AssetVisitor = std::function<bool(const QString& key, const AssetRecord& record)>;
[[nodiscard]] bool walkAssets(const AssetVisitor& visit);
// Every asset in description order as a reader orders names (compareNames: letter case and
// accents do not separate them), read whole before anything is printed of them; none when the
// file could not be read to the end (reported).
[[nodiscard]] std::optional<std::vector<AssetRecord>> assetsInOrder();

// A category or class filter as the booking, the cards and the list apply it: empty takes any
// value, otherwise the whole texts compare equal letter case aside (no trimming, no prefix).
bool matchesAssetFilter(const QString& filter, const QString& value);

// Numbers and inserts a new asset, built from scratch by the caller: under the lock of counter
// "ba", the number after the larger of the counter and the highest number in the file (the
// counter belongs to the year, the file to the company, so the counter can lag behind), moving
// on while a number is found taken; the counter is written with it, in one unit with the insert.
// A number past 99999 is refused with the counters' message. Done carries the new key. Needs
// "ba" and "pr" open.
Outcome insertNewAsset(const AssetRecord& record);

// Rewrites the asset under `key`, reported at `site`. False when it failed.
[[nodiscard]] bool rewriteAsset(const QString& key, const AssetRecord& record, AssetWriteSite site);
// Deletes the asset under `key`, reported at 9221. False when it failed.
[[nodiscard]] bool removeAssetRecord(const QString& key);

} // namespace zenfo
