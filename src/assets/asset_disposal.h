// Ending an asset's life: its disposal at a date with a note (the record stays, marked), and
// its deletion from the file with an entry in the activity log.
#pragma once

#include "common/forms/outcome.h"

#include <QString>

#include <functional>

namespace zenfo {

struct DisposalEntry {
  QString description; // text17
  QString date;        // text4, "dd/mm/yyyy"
  QString note;        // text10
};

// Disposes of the asset named by the description, after `confirm` said yes to the question.
// Nothing happens for an empty description; an impossible date refuses with the date check's
// message (focus "text4"); an asset the find no longer gives beeps (focus "text17"); under its
// lock an asset found disposed ("   Il bene ammortizzabile risulta già dismesso") or a date
// before the purchase date ("La data inserita è precedente alla data di acquisto.") refuse.
// Only DisposedFlag, DisposalDate and DisposalNote change.
Outcome DisposeAsset(const DisposalEntry& entry, const std::function<bool()>& confirm);

// Deletes the asset named by `description` after `confirm` said yes, by the key its find gives,
// and logs "Cancellato dai beni ammortizzabili " and the description once the delete is done.
// Nothing happens for an empty description; an asset the find no longer gives beeps.
Outcome DeleteAsset(const QString& description, const std::function<bool()>& confirm);

} // namespace zenfo
