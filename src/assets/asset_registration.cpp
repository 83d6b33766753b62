/*
 * Checks a new asset as typed, together with its depreciation plan, and registers it.
 * registerAsset first runs the checks that need no file, then opens the asset file, compares the
 * description with the assets stored, and hands the record built by newAssetRecord to
 * insertNewAsset, which numbers it. The first check that fails ends the registration with nothing
 * written.
 */
#include "assets/asset_registration.h"

#include "assets/asset_file.h"
#include "common/lookups/look_up.h"
#include "common/typed_text.h"
#include "common/work_session.h"

namespace zenfo {

namespace {

Outcome assetRegistrationNothingHappens() { return Outcome::beepOnly().withoutBeep(); }

Outcome refusal(const char* message, const QString& title = {}) {
  return Outcome::refusal(QString::fromUtf8(message), title);
}

} // namespace

PlanRequest planRequestFor(const AssetEntry& entry) {
  return {entry.cost, entry.alreadyDepreciated, entry.amountToDepreciate, entry.percent, entry.purchaseDate,
          entry.halfFirstYear};
}

Outcome checkNewAssetDescription(const QString& description) {
  // Success means the description may be used. A blank one passes here, since registerAsset stops
  // on it by itself. The look-up below needs "ba" open already.
  if (description.trimmed().isEmpty()) return Outcome::success();
  // A description that could not be looked up is not known to be free; one that reads as another's
  // once stored (a line break, a decomposed accent, capitals, blanks) is taken.
  switch (findAssetNamedAlike(description, QString(), AssetInsertSite)) {
    case Lookup::NotFound: return Outcome::success();
    case Lookup::Failed: return Outcome::failure();
    case Lookup::Found: break;
  }
  return Outcome::refusal(QStringLiteral("Bene ammortizzabile già presente"), QString(), QStringLiteral("text1"));
}

AssetRecord newAssetRecord(const AssetEntry& entry, const PlanGridArray& plan) {
  AssetRecord record;
  record.AssetDescription = storedLineText(entry.description);
  record.AssetCategory = entry.category;
  record.AssetClass = entry.assetClass;
  record.DepreciationPercent = entry.percent.toDouble();
  record.PurchaseDocument = entry.document;
  record.PurchaseDate = entry.purchaseDate;
  record.AssetCost = entry.cost.toDouble();
  record.AlreadyDepreciated = entry.alreadyDepreciated.toDouble();
  record.AmountToDepreciate = entry.amountToDepreciate.toDouble();
  record.AssetNote = entry.note;
  record.HalfFirstYearFlag = entry.halfFirstYear ? 1 : 0;
  PlanGridArray rows = plan;
  // Booked marks in the plan passed in are not taken over: all are cleared, and only a fully
  // depreciated asset starts with its first row booked.
  for (int i = 0; i < rows.rowCount(); ++i) rows.row(i).booked = false;
  if (entry.fullyDepreciated && !rows.empty()) rows.row(0).booked = true;
  rows.intoRecord(record);
  return record;
}

Outcome registerAsset(const AssetEntry& entry, const PlanGridArray& plan) {
  if (entry.description.trimmed().isEmpty()) return assetRegistrationNothingHappens();
  // A cost of 1000 with 1000 already depreciated gives 0, with 1200 it gives -200; both are
  // refused, each with its own message.
  const Currency toDepreciate = entry.cost - entry.alreadyDepreciated;
  if (toDepreciate.isNegative()) return refusal("Importo da ammortizzare negativo");
  if (toDepreciate.isZero()) return refusal("Importo da ammortizzare uguale a zero");
  if (entry.amountToDepreciate.isZero()) return assetRegistrationNothingHappens();
  if (entry.fullyDepreciated && entry.percent != Currency::fromWhole(100))
    return refusal("E' stato selezionato già ammortizzato al 100%, ma la percentuale di ammortamento inserita non "
                   "corrisponde");
  // At 100% the whole amount falls in one row, so a plan reaching past row 0 contradicts the
  // entry.
  if (entry.fullyDepreciated && plan.PlanLastRow() > 0)
    return refusal("E' stato selezionato già ammortizzato al 100%, ma c'è una incongruenza nei dati");
  const Currency total = plan.totalQuotaSum();
  // Tested before the comparison, so a plan without quotas is told as such and not as a wrong
  // total.
  if (total.isZero()) return refusal("Nessuna rata pianificata");
  // Exact, with no tolerance: quotas adding up to 999.99 against 1000.00 are refused.
  if (total != entry.amountToDepreciate)
    return refusal("Il totale delle quote annuali non è uguale all'importo da ammortizzare",
                   QStringLiteral("Attenzione"));

  WorkSession session;
  if (!session.useShared<AssetRecord>()) return Outcome::failure();
  // Checked again here: the field's own check ran when it was left, and another workstation may
  // have registered the same description since.
  if (Outcome duplicate = checkNewAssetDescription(entry.description); !duplicate.done()) return duplicate;
  return insertNewAsset(newAssetRecord(entry, plan));
}

} // namespace zenfo
