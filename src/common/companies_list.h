// The companies list of a data folder, read for a company by its code: whether it is listed and
// its name, as the messages of the jobs that take a company to themselves name it.
#pragma once

#include <QString>

#include <optional>

namespace zenfo {

// The company `code` as the companies list of `dataPath` has it: whether it is listed, and its
// name. Nothing when the list cannot be read.
struct ListedCompany {
  bool listed = false;
  QString name;
};
[[nodiscard]] std::optional<ListedCompany> listedCompany(const QString& dataPath, const QString& code);
// How a message names the company `code`: "Rossi S.r.l. (codice AA)", or "con codice AA" when
// the list gives no name for it (read from a work folder when a swap left it there).
QString companyCalled(const QString& dataPath, const QString& code);

} // namespace zenfo
