/*
 * Copies the files of the company in use to a free company code, then lists that code under the
 * typed name. Name and slot are checked first, while nothing has been touched. The copies are
 * built in a work folder and published together, and the record is written last, so a failed copy
 * leaves no company listed without its files.
 */
#include "archives/company_duplication.h"

#include "archives/archive_file_moves.h"
#include "archives/company_slots.h"
#include "archives/company_year_files.h"
#include "archives/data_file_copy.h"
#include "archives/file_made_hook.h"
#include "archives/new_company.h"
#include "archives/staged_files.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"

namespace zenfo {

namespace {

// The files copied, in order. A failed copy is reported as the failed creation of the
// duplicate's file, where a new company reports it.
const std::vector<FilePositions>& copiedFiles() {
  static const std::vector<FilePositions> files = [] {
    std::vector<FilePositions> out;
    for (std::string_view prefix :
         {"ct", "pc", "iv", "ia", "ic", "tt", "si", "sd", "sf", "pr", "cc", "cx", "ra", "ba"})
      out.push_back(positionsOf(newCompanyFilePositions(), prefix));
    return out;
  }();
  return files;
}

bool copyFiles(const QString& code) {
  WorkFolder work(DataPath);
  if (!work.isValid()) {
    reportFileFailure(isam::IoError, OpCreate, "ct", 658);
    return false;
  }
  for (const FilePositions& file : copiedFiles()) {
    const QString copy = dataFileNameFor(work.path(), WorkYear, code, file.prefix);
    const isam::Status st = copyDataFile(dataFileName(file.prefix).toStdString(), copy.toStdString());
    if (st == isam::FileMissing) continue;
    if (st != 0) {
      reportFileFailure(st, OpCreate, file.prefix, file.create);
      return false;
    }
    fileMade(copy);
  }
  return publishFiles(work.path(), DataPath, WorkYear, code, copiedFiles());
}

} // namespace

QString duplicateNamePreset(const QString& companyName) {
  // The prefix takes 6 of the 40 characters, so a 40-character name keeps its first 34.
  return (QStringLiteral("COPIA ") + companyName).left(40);
}

Outcome checkDuplicateName(const QString& name) {
  if (!name.isEmpty()) return Outcome::success();
  return Outcome::refusal(QStringLiteral("Non è stata inserita la descrizione"), QStringLiteral("Errore"),
                                 QStringLiteral("text1"));
}

Outcome duplicateCompany(const QString& name) {
  if (!findCompanyByName(name).code.isEmpty()) {
    return Outcome::refusal(QStringLiteral("Archivi già creati con la stessa descrizione"), QStringLiteral("Errore"));
  }
  const SlotChoice slot = chooseFreeCompanySlot(true);
  if (slot.readFailed) return Outcome::failure();
  // Both passes count: with 60 records, none never used, and the first freed one 40th, the count
  // is 60 + 40 = 100 and the slot is refused.
  if (slot.refused()) {
    return Outcome::refusal(QStringLiteral("Non si possono aprire più aziende"), QStringLiteral("Zenfo"));
  }
  // The refusals above return before this close; from here on, success and failure alike must
  // reach the reopen below.
  closeYearFilesInUse();
  bool made = copyFiles(slot.code);
  CompanyRecord data;
  data.CompanyName = name;
  if (made && !writeNewCompanyRecord(slot.code, data)) {
    // The files are already published; left behind, they would make chooseFreeCompanySlot pass
    // this code over next time.
    removeFiles(DataPath, WorkYear, slot.code, copiedFiles());
    made = false;
  }
  reopenYearFilesInUse();
  return made ? Outcome::finished() : Outcome::failure();
}

} // namespace zenfo
