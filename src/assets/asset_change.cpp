/*
 * Changes assets already in the archive: the whole card with its plan, or a manual plan alone.
 * Both saves open a WorkSession and go through rewriteAssetLocked, which locks, reads, applies a
 * change function and writes. Inside that function carryBookedYears protects the years already
 * depreciated. The functions on single plan rows work in memory, and their results reach the
 * archive only through a save. An Outcome that is not done() stops a save before the write.
 */
#include "assets/asset_change.h"

#include "common/archive_errors.h"
#include "common/lookups/look_up.h"
#include "common/globals.h"
#include "common/own_changes.h"
#include "common/record_lock_wait.h"
#include "common/typed_text.h"

namespace zenfo {

namespace {

// No message and no beep. SaveAssetChange also returns it under the lock to prevent the write, so
// it must not count as done().
Outcome nothingHappens() { return Outcome::beepOnly().withoutBeep(); }

Outcome disposedRefusal() { return Outcome::refusal(QStringLiteral("Bene già dismesso"), QString()); }

// Compares the amounts and percentages exactly. The year and the booked flag are left out: the
// caller has already matched the one and sets the other.
bool sameFigures(const PlanGridRow& a, const PlanGridRow& b) {
  return a.cost == b.cost && a.ordinaryPct == b.ordinaryPct && a.adjustPct == b.adjustPct &&
         a.totalPct == b.totalPct && a.ordinaryQuota == b.ordinaryQuota && a.anticipatedPct == b.anticipatedPct &&
         a.anticipatedQuota == b.anticipatedQuota && a.totalQuota == b.totalQuota;
}

} // namespace

// The change function works on a copy of the record read under the lock, so a refusal leaves the
// archive as it was. `site` goes with the error reports and tells which save failed.
Outcome rewriteAssetLocked(const QString& key, const AssetChange& change, AssetWriteSite site) {
  const Assets assets = assetsTable();
  const std::string lockKey = key.toStdString();
  if (!waitForRecordLock(assets, lockKey, QStringLiteral("Il bene ammortizzabile ") + key)) return Outcome::failure();
  // Releases the lock on every return below. It is created only once the lock is held, so a failed
  // wait releases nothing.
  struct Unlock {
    const Assets& assets;
    const std::string& key;
    ~Unlock() { assets.release(key); }
  } unlock{assets, lockKey};

  const Read<AssetRecord> read = readAsset(key);
  // An asset that is no longer there gets a beep; other read failures are reported.
  if (read.status() == isam::NotFound) return Outcome::beepOnly();
  if (!read) {
    ReportArchiveError(read.status(), OpRead, AssetsArchive, site);
    return Outcome::failure();
  }
  AssetRecord record = read.record();
  if (Outcome refused = change(record); !refused.done()) return refused;
  if (!rewriteAsset(key, record, site)) return Outcome::failure();
  return Outcome::success(key);
}

// Marks in `plan` the years booked in the stored record, provided they are still there with the
// same figures. With 2021 and 2022 booked, a plan for 2021 to 2025 gets those two marked and the
// rest unmarked; a different quota in 2022 is refused. A refusal can leave the flags half set, so
// the saves pass a copy.
Outcome carryBookedYears(const AssetRecord& stored, PlanGridArray& plan) {
  const PlanGridArray storedPlan = PlanGridArray::fromRecord(stored);
  // The flags that came with the plan are not relied on; the stored record alone decides what is
  // booked.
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

Outcome SaveAssetChange(const QString& currentKey, const AssetRecord& loaded, const AssetEntry& entry,
                        const PlanGridArray& plan) {
  if (currentKey.isEmpty() || entry.description.trimmed().isEmpty()) return nothingHappens();
  // A cost of 1000 with 400 already depreciated leaves 600. With 1000 depreciated it leaves zero
  // and with 1200 it leaves -200, both refused.
  const Currency toDepreciate = entry.cost - entry.alreadyDepreciated;
  if (toDepreciate.isNegative())
    return Outcome::refusal(QStringLiteral("Importo da ammortizzare negativo"), QString());
  if (toDepreciate.isZero() || entry.amountToDepreciate.isZero())
    return Outcome::refusal(QStringLiteral("Importo da ammortizzare uguale a zero"), QString());

  // Opened after the checks that need no archive, and held until the function returns.
  WorkSession session;
  if (!session.useShared<AssetRecord>()) return Outcome::failure();
  // A description left as loaded keeps the form it was stored in (an earlier version's, perhaps
  // beside another asset's that reads the same): only a description changed is checked. One that
  // could not be looked up is not known to be free; one that reads as another asset's is taken.
  const bool describedAsLoaded = storedLineText(entry.description) == storedLineText(loaded.AssetDescription);
  if (!describedAsLoaded) {
    switch (findAssetNamedAlike(entry.description, currentKey, AssetChangeSite)) {
      case Lookup::Failed: return Outcome::failure();
      case Lookup::Found:
        return Outcome::refusal(QStringLiteral("Descrizione già registrata"), QStringLiteral("Errore"),
                                QStringLiteral("text1"));
      case Lookup::NotFound: break;
    }
  }
  if (plan.totalQuotaSum().isZero())
    return Outcome::refusal(QStringLiteral("Nessuna rata pianificata"), QString());

  // The window's fields laid over a record: the flags and spares the window does not own stay.
  auto withWindowFields = [&](AssetRecord record, const PlanGridArray& rows) {
    const AssetRecord typed = newAssetRecord(entry, rows);
    record.AssetDescription = describedAsLoaded ? loaded.AssetDescription : typed.AssetDescription;
    record.AssetCategory = typed.AssetCategory;
    record.AssetClass = typed.AssetClass;
    record.DepreciationPercent = typed.DepreciationPercent;
    record.PurchaseDocument = typed.PurchaseDocument;
    record.PurchaseDate = typed.PurchaseDate;
    record.AssetCost = typed.AssetCost;
    record.AlreadyDepreciated = typed.AlreadyDepreciated;
    record.AmountToDepreciate = typed.AmountToDepreciate;
    record.AssetNote = typed.AssetNote;
    record.HalfFirstYearFlag = typed.HalfFirstYearFlag;
    // The disposal fields take their not-disposed values. A stored asset with DisposedFlag 1 is
    // refused under the lock before these fields are laid over anything.
    record.DisposedFlag = 0;
    record.DisposalDate.clear();
    record.DisposalNote.clear();
    rows.intoRecord(record);
    return record;
  };
  // Only what the window changed from the asset as loaded goes over the asset as stored; one
  // saved elsewhere since it was loaded is told, and the operator asked with no lock held.
  return saveOverChangesElsewhere(
      loaded, QStringLiteral("La scheda del bene ") + loaded.AssetDescription,
      [&](const AssetRecord& base) -> SaveAttempt<AssetRecord> {
        std::optional<AssetRecord> elsewhere;
        const Outcome outcome = rewriteAssetLocked(
            currentKey,
            [&](AssetRecord& stored) {
              if (!sameRecordValues(stored, base)) {
                // Noted and left unwritten: the record goes back to saveOverChangesElsewhere once
                // rewriteAssetLocked has released the lock.
                elsewhere = stored;
                return nothingHappens();
              }
              if (stored.DisposedFlag == 1) return disposedRefusal();
              // A fresh copy for each attempt, because carryBookedYears rewrites the booked flags.
              PlanGridArray rows = plan;
              if (Outcome refused = carryBookedYears(stored, rows); !refused.done()) return refused;
              // The window's fields are laid over `loaded`, not `stored`, so a field the operator
              // left alone equals its loaded value and counts as unchanged. If the cost went from
              // 1000 to 1200 here and the note was changed elsewhere, the new cost and the other
              // note both stay.
              stored = withOwnRecordChanges(loaded, withWindowFields(loaded, rows), stored);
              return Outcome::success();
            },
            AssetChangeSite);
        if (elsewhere) return {std::nullopt, *elsewhere};
        return {outcome};
      });
}

// With cost 1000, ordinary 10, adjustment 5 and anticipated 10, the total percentage is 15 and the
// quotas are 150 and 100, in all 250. The anticipated percentage is not part of totalPct. Each
// quota is rounded before the sum, so the total agrees to the cent with the two shown. A row
// outside the plan is ignored.
void RecomputeManualPlanRow(PlanGridArray& plan, int row) {
  if (row < 0 || row >= plan.rowCount()) return;
  PlanGridRow& r = plan.row(row);
  r.totalPct = r.ordinaryPct + r.adjustPct;
  r.ordinaryQuota = roundToCentHalfUp(percentOf(r.cost, r.totalPct));
  r.anticipatedQuota = roundToCentHalfUp(percentOf(r.cost, r.anticipatedPct));
  r.totalQuota = r.ordinaryQuota + r.anticipatedQuota;
}

// An empty plan has no row to follow and stays as it is; one already at MaxRows only beeps.
Outcome AppendPlanRow(PlanGridArray& plan) {
  if (plan.empty()) return nothingHappens();
  if (plan.rowCount() >= PlanGridArray::MaxRows) return Outcome::beepOnly();
  plan.appendFollowingRow(Currency());
  return Outcome::success();
}

Outcome RemoveLastPlanRow(PlanGridArray& plan) {
  if (plan.empty()) return nothingHappens();
  // At least one row must remain, and a booked year cannot be removed.
  if (plan.rowCount() == 1 || plan.row(plan.PlanLastRow()).booked) return Outcome::beepOnly();
  std::vector<PlanGridRow> rows = plan.rows();
  rows.pop_back();
  plan = PlanGridArray(std::move(rows));
  return Outcome::success();
}

// Unlike SaveAssetChange, this compares nothing with an earlier reading: the plan goes straight
// onto the record read under the lock, so details changed elsewhere are kept, while a disposed
// asset or an altered booked year is still refused.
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
