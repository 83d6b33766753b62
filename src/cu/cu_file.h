// The telematic file of a certification: what it is written from, the checks before it is
// written, and the records A, B, D (and H) per payee, Z, as bytes.
#pragma once

#include "common/forms/outcome.h"
#include "cu/cu_cover.h"
#include "cu/cu_edition_id.h"
#include "cu/cu_payee_row.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zenfo {

// The window's values as they stand (texts untrimmed, dates "dd/mm/yyyy" or the blank mask).
struct CuFileInput {
  CuCoverValues cover;
  QString representativeRole;  // Combo601's text, beginning with the two-character code
  QList<CuPayeeRow> rows;
};

inline constexpr int CuMaxCertifications = 99999;

// The title of a payee-list column in the edition, as the refusals name it.
QString cuPayeeColumnTitle(CuEditionId edition, int column);

// The checks before anything is written, in order; the first refusal (style 48, empty title,
// no focus), or Done.
Outcome checkCuFileInput(CuEditionId edition, const CuFileInput& input);

// The records as text, each with its "A", CR, LF. The input must have passed checkCuFileInput.
// Nothing when a record could not take all its fields, which no input allows: a file cut short
// is not written.
[[nodiscard]] std::optional<QStringList> composeCuRecords(CuEditionId edition, const CuFileInput& input);
// The file's bytes, or nothing as above.
[[nodiscard]] std::optional<QByteArray> composeCuFile(CuEditionId edition, const CuFileInput& input);

// The file's name in its folder: the agent's fiscal code, trimmed, upper case, ".cur".
QString cuFileName(const CuFileInput& input);

} // namespace zenfo
