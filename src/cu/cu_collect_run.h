// "Carica dati" as the window runs it: the year's withholding file read once, the payees of the
// chart read again, then the pure collectors (cu_collect.h).
#pragma once

#include "cu/cu_collect.h"
#include "cu/cu_edition.h"

#include <optional>

namespace zenfo {

// The rows of the edition's file of the working year ("ra" or "Kra", made when missing), the
// causale of "ra" rows taken from `causaleText`: the file read in one scan, then the payees of the
// chart as it reads now (suppliers and agents in name order) in one scan of its name index.
// Nothing when the file could not be opened or read whole: the failure has been reported, and no
// row comes of a partial read.
[[nodiscard]] std::optional<CuCollection> collectYearPayees(const CuEdition& edition, const QString& causaleText);

} // namespace zenfo
