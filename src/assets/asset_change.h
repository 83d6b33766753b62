// Changing a stored asset: the one rewrite every window that changes an asset goes through
// (under the asset's record lock, the record read again and only the window's own fields
// changed), the save of the change window, and the rules of the manual plan.
#pragma once

#include "assets/asset_file.h"
#include "assets/asset_registration.h"
#include "assets/depreciation_plan.h"
#include "common/forms/outcome.h"

#include <QString>

#include <functional>

namespace zenfo {

// Applies a window's fields to the record as stored; a refusal writes nothing.
using AssetChange = std::function<Outcome(AssetRecord& stored)>;

// Locks the asset `key` (waiting as for every record lock), reads it again, lets `change` set
// its own fields in what was read, rewrites it (reported at `site`) and unlocks. An asset no
// longer in the file beeps and writes nothing. Needs "ba" open.
Outcome rewriteAssetLocked(const QString& key, const AssetChange& change, AssetWriteSite site);

// The booked years of the stored record carried into a plan about to be saved: each row takes
// Booked from the stored row of its year. A booked year the plan no longer holds ("Il piano non
// contiene più un anno già ammortizzato"), or holds with other figures ("La modifica
// cambierebbe righe già ammortizzate"), refuses the save.
Outcome carryBookedYears(const AssetRecord& stored, PlanGridArray& plan);

// The change window's save: the asset loaded as `currentKey`, the fields as typed, the plan.
// Nothing happens without a current asset or with an empty description; then the amount
// checks, another asset with the description ("Descrizione già registrata", "Errore"), a plan
// totalling 0. Under the lock: a disposed asset ("Bene già dismesso"), the booked years; the
// record keeps its ManualPlanFlag, Booked flags and spares as stored. Only what the window changed
// from `loaded` (the asset as it read it) is written over the asset as stored: an asset saved on
// another workstation since (a year booked, a change) is told and the operator asked first, with
// no lock held (confirmSaveOverChangesElsewhere); "NO" writes nothing.
Outcome SaveAssetChange(const QString& currentKey, const AssetRecord& loaded, const AssetEntry& entry,
                        const PlanGridArray& plan);

// The manual plan's rules.
// "% Tot." from "% Ord." and "-Ri +Ac", the quotas rounded to the cent, "Totale" their sum.
void RecomputeManualPlanRow(PlanGridArray& plan, int row);
// The row after the last: next number and year, the same cost base, zeros, unbooked. Refused
// with a beep when the plan already has all the record's rows.
Outcome AppendPlanRow(PlanGridArray& plan);
// Drops the last row; refused with a beep when it is booked or the only one.
Outcome RemoveLastPlanRow(PlanGridArray& plan);
// Stores the plan of asset `key` as entered by hand: ManualPlanFlag 1, the rows, the booked
// years carried; every other field as stored.
Outcome SaveManualPlan(const QString& key, const PlanGridArray& plan);

} // namespace zenfo
