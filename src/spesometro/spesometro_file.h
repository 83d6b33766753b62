// The Spesometro telematic file (supply "NSP00"): what it is written from, the checks before it
// is written, and its records A, B, the quadri's D records, E and Z, as bytes.
#pragma once

#include "common/forms/outcome.h"
#include "spesometro/spesometro_cover.h"
#include "spesometro/working_row.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zenfo {

// The window's values as they stand: the cover with its choices, and the rows of the seven
// working lists in quadro order.
struct SpesometroInput {
  SpesometroCoverValues cover;
  QString chargeCode;  // the first two characters of Combo601's item; blank for the blank one or none
  int commitment = 0;  // combo2's position plus 1: 1 by the taxpayer, 2 by the sender, 0 none
  std::vector<std::vector<WorkingRow>> lists = std::vector<std::vector<WorkingRow>>(7);
};

// The input from the cover and the lists, the choices read as the file takes them.
SpesometroInput spesometroInput(const SpesometroCoverValues& cover, std::vector<std::vector<WorkingRow>> lists);

// The checks before anything is written, in order; the first refusal (style 48, empty title),
// or Done.
Outcome checkSpesometroInput(const SpesometroInput& input);

// The file's check of one row of `quadro`, placed `n`-th in its list: Done, or the refusal that
// names the quadro, the row and the field the file could not take (style 48, empty title). The
// file refuses with these words; "Inserisci" with them as a row is added.
Outcome checkSpesometroRow(Quadro quadro, int n, const WorkingRow& row);

// The file's bytes. The input must have passed checkSpesometroInput. Nothing when a record could
// not take all its cells, which no input allows: a file cut short is not written.
[[nodiscard]] std::optional<QByteArray> composeSpesometroFile(const SpesometroInput& input);

} // namespace zenfo
