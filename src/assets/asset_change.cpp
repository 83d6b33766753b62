#include "assets/asset_change.h"

#include "common/archive_errors.h"
#include "common/globals.h"
#include "common/record_lock_wait.h"

namespace zenfo {

namespace {

Outcome nothingHappens() { return Outcome::beepOnly().withoutBeep(); }

Outcome disposedRefusal() { return Outcome::refusal(QStringLiteral("Bene già dismesso"), QString()); }

bool sameFigures(const PlanGridRow& a, const PlanGridRow& b) {
  return a.cost == b.cost && a.ordinaryPct == b.ordinaryPct && a.adjustPct == b.adjustPct &&
         a.totalPct == b.totalPct && a.ordinaryQuota == b.ordinaryQuota && a.anticipatedPct == b.anticipatedPct &&
         a.anticipatedQuota == b.anticipatedQuota && a.totalQuota == b.totalQuota;
}

} // namespace

Outcome rewriteAssetLocked(const QString& key, const AssetChange& change, AssetWriteSite site) {
  const Assets assets = assetsTable();
  const std::string lockKey = key.toStdString();
  if (!waitForRecordLock(assets, lockKey, QStringLiteral("Il bene ammortizzabile ") + key)) return Outcome::failure();
  struct Unlock {
    const Assets& assets;
    const std::string& key;
    ~Unlock() { assets.unlock(key); }
  } unlock{assets, lockKey};

  const Read<AssetRecord> read = readAsset(key);
  if (read.status == isam::NotFound) return Outcome::beepOnly();
  if (!read) {
    ReportArchiveError(read.status, OpRead, AssetsArchive, site);
    return Outcome::failure();
  }
  AssetRecord record = read.record;
  if (Outcome refused = change(record); !refused.done()) return refused;
  if (!rewriteAsset(key, record, site)) return Outcome::failure();
  return Outcome::success(key);
}

Outcome carryBookedYears(const AssetRecord& stored, PlanGridArray& plan) {
  const PlanGridArray storedPlan = PlanGridArray::fromRecord(stored);
  for (int i = 0; i < plan.rowCount(); ++i) plan.row(i).booked = false;
  for (const PlanGridRow& booked : storedPlan.rows()) {
    if (!booked.booked) continue;
    int found = -1;
    for (int i = 0; i < plan.rowCount() && found < 0; ++i)
      if (plan.row(i).year.toInt() == booked.year.toInt()) found = i;
    if (found < 0)
      return Outcome::refusal(QStringLiteral("Il piano non contiene più un anno già ammortizzato"), QString());
    if (!sameFigures(plan.row(found), booked))
      return Outcome::refusal(QStringLiteral("La modifica cambierebbe righe già ammortizzate"), QString());
    plan.row(found).booked = true;
  }
  return Outcome::success();
}

Outcome SaveAssetChange(const QString& currentKey, const AssetEntry& entry, const PlanGridArray& plan) {
  if (currentKey.isEmpty() || entry.description.trimmed().isEmpty()) return nothingHappens();
  const Currency toDepreciate = entry.cost - entry.alreadyDepreciated;
  if (toDepreciate.isNegative())
    return Outcome::refusal(QStringLiteral("Importo da ammortizzare negativo"), QString());
  if (toDepreciate.isZero() || entry.amountToDepreciate.isZero())
    return Outcome::refusal(QStringLiteral("Importo da ammortizzare uguale a zero"), QString());

  WorkSession session;
  if (!session.useShared<AssetRecord>()) return Outcome::failure();
  if (const Read<AssetRecord> other = findAssetByDescription(entry.description); other && other.key != currentKey)
    return Outcome::refusal(QStringLiteral("Descrizione già registrata"), QStringLiteral("Errore"),
                            QStringLiteral("text1"));
  if (plan.totalQuotaSum().isZero())
    return Outcome::refusal(QStringLiteral("Nessuna rata pianificata"), QString());

  return rewriteAssetLocked(
      currentKey,
      [&](AssetRecord& stored) {
        if (stored.DisposedFlag == 1) return disposedRefusal();
        PlanGridArray rows = plan;
        if (Outcome refused = carryBookedYears(stored, rows); !refused.done()) return refused;
        // The fields of a new record from the window, over the stored one: the flags and spares
        // the window does not own stay as stored.
        const AssetRecord typed = newAssetRecord(entry, rows);
        stored.AssetDescription = typed.AssetDescription;
        stored.AssetCategory = typed.AssetCategory;
        stored.AssetClass = typed.AssetClass;
        stored.DepreciationPercent = typed.DepreciationPercent;
        stored.PurchaseDocument = typed.PurchaseDocument;
        stored.PurchaseDate = typed.PurchaseDate;
        stored.AssetCost = typed.AssetCost;
        stored.AlreadyDepreciated = typed.AlreadyDepreciated;
        stored.AmountToDepreciate = typed.AmountToDepreciate;
        stored.AssetNote = typed.AssetNote;
        stored.HalfFirstYearFlag = typed.HalfFirstYearFlag;
        stored.DisposedFlag = 0;
        stored.DisposalDate.clear();
        stored.DisposalNote.clear();
        rows.intoRecord(stored);
        return Outcome::success();
      },
      AssetChangeSite);
}

void RecomputeManualPlanRow(PlanGridArray& plan, int row) {
  if (row < 0 || row >= plan.rowCount()) return;
  PlanGridRow& r = plan.row(row);
  r.totalPct = r.ordinaryPct + r.adjustPct;
  r.ordinaryQuota = roundToCentHalfUp(percentOf(r.cost, r.totalPct));
  r.anticipatedQuota = roundToCentHalfUp(percentOf(r.cost, r.anticipatedPct));
  r.totalQuota = r.ordinaryQuota + r.anticipatedQuota;
}

Outcome AppendPlanRow(PlanGridArray& plan) {
  if (plan.empty()) return nothingHappens();
  if (plan.rowCount() >= PlanGridArray::MaxRows) return Outcome::beepOnly();
  plan.appendFollowingRow(Currency());
  return Outcome::success();
}

Outcome RemoveLastPlanRow(PlanGridArray& plan) {
  if (plan.empty()) return nothingHappens();
  if (plan.rowCount() == 1 || plan.row(plan.PlanLastRow()).booked) return Outcome::beepOnly();
  std::vector<PlanGridRow> rows = plan.rows();
  rows.pop_back();
  plan = PlanGridArray(std::move(rows));
  return Outcome::success();
}

Outcome SaveManualPlan(const QString& key, const PlanGridArray& plan) {
  if (key.isEmpty() || plan.empty()) return nothingHappens();
  WorkSession session;
  if (!session.useShared<AssetRecord>()) return Outcome::failure();
  return rewriteAssetLocked(
      key,
      [&](AssetRecord& stored) {
        if (stored.DisposedFlag == 1) return disposedRefusal();
        PlanGridArray rows = plan;
        if (Outcome refused = carryBookedYears(stored, rows); !refused.done()) return refused;
        rows.intoRecord(stored);
        stored.ManualPlanFlag = 1;
        return Outcome::success();
      },
      AssetManualPlanSite);
}

} // namespace zenfo
