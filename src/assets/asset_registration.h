// Registering a new depreciable asset with its plan: the checks of "&Registra" in their order,
// the record built from scratch, and the numbering and insert of the asset file.
#pragma once

#include "assets/depreciation_plan.h"
#include "common/currency.h"
#include "common/forms/outcome.h"
#include "common/records/asset_record.h"

#include <QString>

namespace zenfo {

// What the registration window holds, field by field.
struct AssetEntry {
  QString description;         // text1, stored trimmed
  QString category;            // Text2
  QString assetClass;          // text3
  QString purchaseDate;        // Text4
  QString document;            // Text5
  Currency cost;               // Text6
  Currency alreadyDepreciated; // text7
  Currency amountToDepreciate; // Text8
  Currency percent;            // text9
  QString note;                // text10
  bool halfFirstYear = true;   // Check1
  bool fullyDepreciated = false; // Check20: row 0 goes in booked
};

// The plan request of "&Pianifica" from the window's fields.
PlanRequest planRequestFor(const AssetEntry& entry);

// "Bene ammortizzabile già presente" (focus in text1) when an asset has the description, looked
// up trimmed; Done otherwise. Needs "ba" open.
Outcome checkNewAssetDescription(const QString& description);

// The record of a new asset: every field the window gives, the plan's rows, every other row
// empty, the flags and disposal fields cleared, the spares empty.
AssetRecord newAssetRecord(const AssetEntry& entry, const PlanGridArray& plan);

// Checks the entry against its plan and inserts it under a new number. The refusals, in order:
// an empty description and a zero amount to depreciate do nothing at all; a description already
// present; a negative or zero cost less amount already depreciated; "Già ammortizzato al 100%"
// with a percentage other than 100 or a plan of more than one row; a plan totalling 0; a plan
// whose total differs from the amount. Nothing is written and no number taken on a refusal.
// Done carries the new key.
Outcome registerAsset(const AssetEntry& entry, const PlanGridArray& plan);

} // namespace zenfo
