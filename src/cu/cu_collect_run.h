// "Carica dati" as the window runs it: the year's withholding file read once, the payees of the
// chart read again, then the pure collectors (cu_collect.h).
#pragma once

#include "cu/cu_collect.h"
#include "cu/cu_edition.h"

#include <optional>

namespace zenfo {

// The rows of the edition's file of the working year ("ra" or "Kra", made when missing), the
// causale of "ra" rows taken from `causaleText`. Nothing when the file could not be opened or
// read whole: the failure has been reported, and no row comes of a partial read.
std::optional<CuCollection> collectYearPayees(const CuEdition& edition, const QString& causaleText);

// The suppliers and agents of the chart in name order, each with its account as it reads now; an
// account that can no longer be read is left out.
std::vector<CuPayeeAccount> cuPayeeAccounts();

} // namespace zenfo
