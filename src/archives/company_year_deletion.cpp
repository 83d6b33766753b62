#include "archives/company_year_deletion.h"

#include "archives/archive_file_moves.h"
#include "archives/company_slots.h"
#include "common/archive_errors.h"
#include "common/company_use.h"
#include "common/file_replacement.h"
#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/record_images.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace zenfo {

namespace {

constexpr int16_t kCompanies = 3;

Outcome noCompany() {
  return Outcome::refusal(QStringLiteral("Non è stata selezionata l'azienda"), QStringLiteral("Errore"));
}

// The year-status file first: the year is gone from every list as soon as it has moved.
QStringList yearFiles(const QString& code, const QString& year) {
  QStringList files = filesNamedFrom(DataPath, year + code);
  std::stable_partition(files.begin(), files.end(), [&](const QString& file) {
    return QFileInfo(file).completeBaseName().compare(year + code + QStringLiteral("ct"), Qt::CaseInsensitive) == 0;
  });
  return files;
}

// What is left of the company once its last year goes: its asset and party-default files, and
// whatever other files carry its code after a year (a year without its "ct" included).
QStringList companyFiles(const QString& code) {
  QStringList files;
  for (const char* prefix : {"ba.", "nx."}) files << filesNamedFrom(DataPath, code + QLatin1String(prefix));
  for (const QString& file : filesNamedFrom(DataPath, QString())) {
    const QString name = QFileInfo(file).fileName();
    const bool afterYear = name.size() > 6 && std::all_of(name.begin(), name.begin() + 4, [](QChar c) { return c.isDigit(); });
    if (afterYear && name.mid(4, 2).compare(code, Qt::CaseInsensitive) == 0 && !files.contains(file))
      files << file;
  }
  return files;
}

bool freeCompanyRecord(const QString& code) {
  const Table<CompanyRecord> companies = workingContext().table<CompanyRecord>();
  const isam::Status read = companies.find(code).status();
  ReportArchiveError(read, OpRead, kCompanies, 442);
  if (read != 0) return false;
  // The slot goes back to the free list as a cleared record.
  CompanyRecord freed;
  freed.SlotUsed = 1;
  freed.SlotActive = 0;
  const isam::Status written = companies.put(code, freed, isam::Rewrite);
  ReportArchiveError(written, OpWrite, kCompanies, 443);
  return written == 0;
}

} // namespace

Outcome checkDeletionChoice(const QString& companyName, const QString& year, const QStringList& listedYears) {
  if (companyName.isEmpty()) return noCompany();
  if (year.isEmpty() || !listedYears.contains(year))
    return Outcome::refusal(QStringLiteral("Non è stato selezionato l'anno"), QStringLiteral("Errore"));
  return Outcome::success();
}

Outcome chooseCompanyForDeletion(const QString& companyName, int16_t position, QString& code) {
  const CompanyFound found = findCompanyByName(companyName);
  code = found.code;
  ReportArchiveError(found.status, OpRead, kCompanies, position);
  if (code.isEmpty()) return Outcome::failure();
  if (code == CompanyCode) {
    code.clear();
    return noCompany();
  }
  return Outcome::success();
}

Outcome deleteCompanyYear(const QString& code, const QString& year) {
  const auto refused = [](const QString& why) {
    return Outcome::refusal(QStringLiteral("L'anno non è stato cancellato.\n") + why, QStringLiteral("Attenzione"));
  };
  // A swap a killed job left half-way over the company's files is settled first: settled after
  // the deletion, it would bring files back for a company no longer listed. One that cannot be
  // settled now refuses the deletion, naming the company.
  std::optional<QString> unsettled = unsettledSwapRefusal(DataPath, code);
  if (unsettled && !settleLeftOverWork(DataPath)) unsettled = unsettledSwapRefusal(DataPath, code);
  if (unsettled) return refused(*unsettled);
  // Another workstation that has the company open would write on into files that are gone.
  const CompaniesTaken taken(DataPath, {.codes = {code}});
  if (taken.refusal()) return refused(*taken.refusal());
  // A job killed meanwhile on another workstation.
  if (const std::optional<QString> left = unsettledSwapRefusal(DataPath, code)) return refused(*left);
  const bool lastYear = !companyHasOtherYear(DataPath, code, year);
  QStringList files = yearFiles(code, year);
  if (lastYear) files << companyFiles(code);
  files.removeDuplicates();

  // The files go aside as a swap with nothing in their place: one killed half-way is undone. The
  // last year takes the company off the list inside the swap, so that the company stays listed
  // with all its files or goes with all of them, whatever stops it.
  WorkFolder work(DataPath);
  bool unlisted = true;
  const bool deleted =
      work.isValid() && (lastYear ? setCompanyFilesAside(files, work, code, [&] { return unlisted = freeCompanyRecord(code); })
                                  : replaceFilesAllOrNothing({}, work, {.codes = {code}}, files));
  if (!deleted) {
    // A list that could not change has said why already.
    if (unlisted) ReportArchiveError(isam::IoError, OpKill, 2, 422);
    return Outcome::failure();
  }
  return Outcome::finished();
}

} // namespace zenfo
