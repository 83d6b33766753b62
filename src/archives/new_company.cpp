#include "archives/new_company.h"

#include "archives/archive_file_moves.h"
#include "archives/company_slots.h"
#include "archives/company_vat_number.h"
#include "archives/company_year_files.h"
#include "archives/file_made_hook.h"
#include "archives/staged_files.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/records/new_company_files.h"

namespace zenfo {

namespace {

// The positions the new-company window reports its files' failures at. The cash account's
// open, write and close have none of their own: they take the create's.
const std::vector<FilePositions> kNewCompanyFiles{
    {"ct", 658, 659, 660, 661},   {"pc", 662, 662, 662, 662},     {"iv", 663, 663, 663, 663},
    {"ia", 664, 664, 664, 664},   {"ic", 665, 665, 665, 665},     {"tt", 666, 666, 666, 666},
    {"si", 670, 671, 672, 673},   {"sd", 679, 679, 679, 679},     {"sf", 681, 681, 681, 681},
    {"cc", 678, 678, 678, 678},   {"cx", 679, 679, 679, 679},     {"ba", 2339, 2339, 2339, 2339},
    {"ra", 2340, 2340, 2340, 2340}, {"Kra", 2340, 2340, 2340, 2340}, {"pr", 706, 707, 715, 769},
};

[[nodiscard]] int16_t operationOf(FileSetFailure::Step step) {
  switch (step) {
    case FileSetFailure::Create: return OpCreate;
    case FileSetFailure::Open: return OpOpen;
    case FileSetFailure::Write: return OpWrite;
    // A failed close is worth a box here, unlike an ordinary close: the set it ends is not made.
    case FileSetFailure::Close: return OpCreate;
  }
  return OpCreate;
}

[[nodiscard]] int16_t newCompanyPositionOf(const FilePositions& at, FileSetFailure::Step step) {
  switch (step) {
    case FileSetFailure::Create: return at.create;
    case FileSetFailure::Open: return at.open;
    case FileSetFailure::Write: return at.write;
    case FileSetFailure::Close: return at.close;
  }
  return at.create;
}

// Builds the set in a work folder and moves it into place; false after a reported failure.
bool makeFiles(const QString& year, const QString& code) {
  WorkFolder work(DataPath);
  if (!work.isValid()) {
    reportFileFailure(isam::IoError, OpCreate, "ct", 658);
    return false;
  }
  // File by file, so that each one made is told; the work folder keeps the whole all or nothing.
  for (const FileSetEntry& entry : newCompanyFileSet()) {
    FileSetFailure failure;
    if (!createFileSet(work.path(), year, code, {entry}, &failure)) {
      const FilePositions& at = positionsOf(kNewCompanyFiles, failure.file->prefix);
      reportFileFailure(failure.status, operationOf(failure.step), failure.file->prefix,
                        newCompanyPositionOf(at, failure.step));
      return false;
    }
    fileMade(dataFileNameFor(work.path(), year, code, entry.file->prefix));
  }
  return publishFiles(work.path(), DataPath, year, code, kNewCompanyFiles);
}

bool writeCompanyRecord(const QString& code, const NewCompanyInput& input) {
  CompanyRecord data;
  data.CompanyName = input.name;
  data.CompanyAddress = input.address;
  data.CompanyCity = input.city;
  data.CompanyVatNumber = input.vatNumber;
  return writeNewCompanyRecord(code, data);
}

} // namespace

const std::vector<FilePositions>& newCompanyFilePositions() { return kNewCompanyFiles; }

int yearFieldValue(const QString& text) {
  qsizetype digits = 0;
  while (digits < text.size() && text[digits].isDigit()) ++digits;
  return text.left(digits).toInt();
}

bool isYearFieldAcceptable(const QString& text) {
  const int year = yearFieldValue(text);
  return year == 0 || (year >= FirstWorkingYear && year <= LastArchiveWindowYear);
}

Outcome createNewCompany(const NewCompanyInput& input) {
  const int year = yearFieldValue(input.year);
  if (year == 0 || !isYearFieldAcceptable(input.year)) return Outcome::beepOnly(QStringLiteral("text5"));
  if (input.name.isEmpty())
    return Outcome::refusal(QStringLiteral("La ragione sociale non è stata inserita"), QStringLiteral("Errore"), QStringLiteral("text1"));
  if (!isCompanyVatNumberAcceptable(input.vatNumber)) return vatNumberRefusal(QStringLiteral("text4"));

  if (!findCompanyByName(input.name).code.isEmpty()) {
    return Outcome::refusal(QStringLiteral("Archivi già creati"), QStringLiteral("Errore"));
  }
  const SlotChoice slot = chooseFreeCompanySlot(false);
  if (slot.readFailed) return Outcome::failure();
  if (slot.refused()) {
    return Outcome::refusal(QStringLiteral("Non si possono aprire più aziende"), QStringLiteral("Zenfo"));
  }

  // An accepted year is four digits, so its number names the files as the text would; the
  // number never carries into a file name anything the field could hold besides.
  const QString yearText = QString::number(year);
  closeYearFilesInUse();
  bool made = makeFiles(yearText, slot.code);
  if (made && !writeCompanyRecord(slot.code, input)) {
    removeFiles(DataPath, yearText, slot.code, kNewCompanyFiles);
    made = false;
  }
  reopenYearFilesInUse();
  return made ? Outcome::finished() : Outcome::failure();
}

} // namespace zenfo
