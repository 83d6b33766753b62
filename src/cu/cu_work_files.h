// The work files of a certification: the cover (".cug", 26 lines) and the payee rows (".cu1", 44
// lines a row), plain text in Windows-1252, every line ended by CR LF. The composers and readers
// are pure; writeCuWork and readCuWork put them on disk under the edition's "Dati" folder.
#pragma once

#include "common/forms/outcome.h"
#include "cu/cu_cover.h"
#include "cu/cu_edition.h"
#include "cu/cu_payee_row.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

QByteArray writeCuCover(const CuCoverValues& values);
// The cover a file gives, over `current`: an option line that is neither "True" nor "False" and a
// position that is no whole number leave those values as `current` holds them. Nothing for a
// file of fewer than 26 lines.
[[nodiscard]] std::optional<CuCoverValues> readCuCover(const QByteArray& bytes, const CuCoverValues& current = {});

QByteArray writeCuRows(const std::vector<CuPayeeRow>& rows);
// The rows of blocks of `columns` lines; nothing for a file that ends inside a block.
[[nodiscard]]
std::optional<std::vector<CuPayeeRow>> readCuRows(const QByteArray& bytes, int columns = CuPayeeRow::kColumns);

// The name of an agent's work files: the fiscal code trimmed and in upper case, when it holds
// only letters and digits (16 at most); nothing otherwise.
[[nodiscard]] std::optional<QString> cuWorkFileName(const QString& fiscalCode);

// Saves the certification of `cover` and `rows` into the edition's work folder under `dataPath`:
// both files written complete first, then put in place together; a failure keeps the previous
// pair. Done with "Salvataggio effettuato", or the refusal or failure to show.
Outcome writeCuWork(const CuEdition& edition, const QString& dataPath, const CuCoverValues& cover,
                   const std::vector<CuPayeeRow>& rows);

struct CuWork {
  CuCoverValues cover;
  std::vector<CuPayeeRow> rows;
};
// Reads both files of `name` whole, over `current`: nothing changes unless both are complete.
// On a refusal `failure` says why.
[[nodiscard]] std::optional<CuWork> readCuWork(const CuEdition& edition, const QString& dataPath, const QString& name,
                                 const CuCoverValues& current, Outcome* failure);

// The names of the saved certifications of a work folder ("*.cug" without extension), sorted.
QStringList listCuWorkFiles(const QString& folder);

// Test seam: called with each work file's path before it is written; false makes that write
// fail. Returns the previous hook.
using CuWorkWriteHook = std::function<bool(const QString& path)>;
CuWorkWriteHook setCuWorkWriteHook(CuWorkWriteHook hook);

} // namespace zenfo
