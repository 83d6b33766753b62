/*
 * Marks an asset as disposed, or deletes it, as the operator asked in a window. Both operations
 * find the asset by its description and then work by the key the find gave. A disposal goes
 * through rewriteAssetLocked, which reads the record again under its lock; a deletion removes the
 * record and then writes to the activity log.
 */
#include "assets/asset_disposal.h"

#include "assets/asset_change.h"
#include "common/lookups/look_up.h"
#include "assets/asset_file.h"
#include "common/work_session.h"
#include "common/activity_log.h"
#include "common/dates.h"
#include "common/globals.h"

namespace zenfo {

namespace {

Outcome assetDisposalNothingHappens() { return Outcome::beepOnly().withoutBeep(); }

} // namespace

Outcome DisposeAsset(const DisposalEntry& entry, const std::function<bool()>& confirm) {
  if (entry.description.isEmpty()) return assetDisposalNothingHappens();
  QString date = entry.date;
  normaliseDateText(date);
  if (!isValidDateText(date, DateYearRule::Years1900To2099))
    return Outcome::refusal(QStringLiteral("La data inserita non è valida"), QStringLiteral("Errore"),
                            QStringLiteral("text4"));

  WorkSession session;
  if (!session.useShared<AssetRecord>()) return Outcome::failure(); // the open reported it
  const Read<AssetRecord> found = findAssetByDescription(entry.description);
  switch (lookUp(found, AssetsArchive, AssetDisposalSite)) {
    case Lookup::Found: break;
    case Lookup::NotFound: return Outcome::beepOnly(QStringLiteral("text17"));
    case Lookup::Failed: return Outcome::failure();
  }
  auto refusalFor = [&](const AssetRecord& asset) -> std::optional<Outcome> {
    if (asset.DisposedFlag == 1)
      return Outcome::refusal(QStringLiteral("   Il bene ammortizzabile risulta già dismesso"), QString());
    // Equal dates pass: an asset bought on 10/03/2020 can be disposed of that same day, but not on
    // 09/03/2020.
    if (DateToKey(date) < DateToKey(asset.PurchaseDate))
      return Outcome::refusal(QStringLiteral("La data inserita è precedente alla data di acquisto."), QString());
    return std::nullopt;
  };
  // First pass, on the unlocked read, so the operator is not asked to confirm a disposal that
  // would be refused anyway.
  if (auto refused = refusalFor(found.record())) return *refused;
  if (!confirm()) return assetDisposalNothingHappens();
  return rewriteAssetLocked(
      found.key,
      [&](AssetRecord& stored) {
        // Judged again on the record read under the lock: another workstation may have disposed of
        // the asset while the question stood open.
        if (auto refused = refusalFor(stored)) return *refused;
        stored.DisposedFlag = 1;
        stored.DisposalDate = date;
        stored.DisposalNote = entry.note;
        return Outcome::success();
      },
      AssetDisposalSite);
}

Outcome DeleteAsset(const QString& description, const std::function<bool()>& confirm) {
  if (description.isEmpty()) return assetDisposalNothingHappens();
  // Asked before the session starts, so the find that gives the key comes after the answer.
  if (!confirm()) return assetDisposalNothingHappens();
  WorkSession session;
  if (!session.useShared<AssetRecord>()) return Outcome::failure(); // the open reported it
  const Read<AssetRecord> found = findAssetByDescription(description);
  switch (lookUp(found, AssetsArchive, AssetDeleteSite)) {
    case Lookup::Found: break;
    case Lookup::NotFound: return Outcome::beepOnly(QStringLiteral("text17"));
    case Lookup::Failed: return Outcome::failure();
  }
  if (!removeAssetRecord(found.key)) return Outcome::failure();
  // Reached only once the record is gone. AppendActivityLog takes no argument, so its text is set
  // in the global ActivityLogLine first.
  ActivityLogLine = QStringLiteral("Cancellato dai beni ammortizzabili ") + description;
  AppendActivityLog();
  return Outcome::success(found.key);
}

} // namespace zenfo
