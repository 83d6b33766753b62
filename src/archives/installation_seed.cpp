/*
 * Creates an installation's data files one by one from tables already loaded in memory, and
 * records what became of each. The password setting comes before any data file, then the global
 * files, then the model company's. That last part depends on the companies file as it stands on
 * disk, so it cannot move ahead of the global files. A file that fails is reported and the next
 * one is still tried.
 */
#include "archives/installation_seed.h"

#include "common/file_set.h"
#include "common/installation_settings.h"
#include "common/records/data_files.h"
#include "common/records/new_company_files.h"
#include "common/records/table.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zenfo {

namespace {

// The prefix has to be one findDataFile knows, since its result is dereferenced without a test.
const DataFileInfo& file(std::string_view prefix) {
  return *findDataFile(prefix);
}

SeedRecord seed(const std::string& key, isam::Record values) {
  return {key, std::move(values), isam::InsertOnly};
}

// Only builds the description in memory; the disk is first touched when layFile gets each entry.
std::vector<FileSetEntry> globalFiles(const InstallationData& data) {
  std::vector<FileSetEntry> files;

  // This gives 26 x 26 = 676 records: the model company's under its code, and a default
  // CompanyRecord under each other code.
  FileSetEntry companies{&file("dataz"), {}};
  for (const QString& code : installedCompanyCodes())
    companies.seeds.push_back(
        seed(code.toStdString(), code == data.modelCompanyCode ? data.modelCompany.toRecord() : CompanyRecord{}.toRecord()));
  files.push_back(std::move(companies));

  FileSetEntry vat{&file("civa"), {}};
  for (int row = 0; row < VatCodeRowCount; ++row)
    vat.seeds.push_back(seed(vatCodeRowKey(row), data.vatCodes[size_t(row)].toRecord()));
  files.push_back(std::move(vat));

  files.push_back({&file("param"), {seed(std::string(SingleRecordKey), data.parameters.toRecord())}});

  // The vector counts from 0 and the keys from 1, so paymentTerms[0] goes under number 1.
  // Reordering the table therefore changes which terms a key stands for.
  FileSetEntry terms{&file("cpag"), {}};
  for (size_t i = 0; i < data.paymentTerms.size(); ++i)
    terms.seeds.push_back(seed(paymentTermsKey(int(i) + 1), data.paymentTerms[i].toRecord()));
  files.push_back(std::move(terms));

  files.push_back({&file("parnot"), {seed(std::string(SingleRecordKey), data.notesParameters.toRecord())}});
  // An empty seed list still creates the file, with no records in it.
  files.push_back({&file("gg"), {}});
  files.push_back({&file("nn"), {}});
  return files;
}

// The new-company set with the predefined accounts in its chart.
std::vector<FileSetEntry> modelCompanyFiles(const InstallationData& data) {
  // Accounts are appended to the seeds the "pc" entry already has from newCompanyFileSet, which
  // stay in front of them.
  std::vector<FileSetEntry> files = newCompanyFileSet();
  for (FileSetEntry& entry : files)
    if (entry.file->prefix == "pc")
      for (const ChartAccount& account : data.chart)
        entry.seeds.push_back(seed(account.key, account.record.toRecord()));
  return files;
}

// The failure's step indexes the texts directly, so their order has to follow the values of
// FileSetFailure's step.
QString statusText(const FileSetFailure& f) {
  static const char* steps[] = {"creazione", "apertura", "scrittura", "chiusura"};
  return QStringLiteral("%1 non riuscita (stato %2)").arg(QString::fromLatin1(steps[f.step])).arg(f.status.code());
}

// Creates one file with its seeds unless a file of that name exists.
SeedStep layFile(const QString& path, const QString& year, const QString& company, const FileSetEntry& entry) {
  const QString name = QFileInfo(dataFileNameFor(path, year, company, entry.file->prefix)).fileName();
  FileSetFailure failure;
  // The set passed holds a single entry, so one file's failure or presence does not affect its
  // neighbours.
  if (createFileSet(path, year, company, {entry}, &failure))
    return {name, SeedStep::Created, {}};
  // Only "exists" met while creating means the file was there before; the same status at a later
  // step counts as a failure.
  if (failure.step == FileSetFailure::Create && failure.status == isam::FileExists)
    return {name, SeedStep::Kept, QStringLiteral("esiste già, lasciato com'è")};
  return {name, SeedStep::Failed, statusText(failure)};
}

// Whether the companies file holds the model company in the model code.
bool holdsModelCompany(const QString& path, const InstallationData& data) {
  int32_t handle = 0;
  if (datafiles::open(dataFileNameFor(path, {}, {}, "dataz"), handle) != 0) return false;
  // A freshly laid companies file has a record for every code, so finding the key proves little:
  // the name must match too.
  const Read<CompanyRecord> found = Table<CompanyRecord>("dataz", handle).find(data.modelCompanyCode);
  // The close stands first in the condition so that the handle is closed even when the record was
  // not found.
  return datafiles::close(handle) == isam::Ok && found && found.record().CompanyName == data.modelCompany.CompanyName;
}

// A working year of the company other than `year`, or 0.
int otherWorkingYear(const QString& path, const QString& company, int year) {
  // A year counts as present when its "ct" file opens. The lowest such year is returned.
  for (int y = FirstWorkingYear; y <= LastWorkingYear; ++y)
    if (y != year && datafiles::opens(dataFileNameFor(path, QString::number(y), company, "ct")))
      return y;
  return 0;
}

void layModelCompany(const QString& path, const InstallationData& data, int year, SeedReport& report) {
  const QString code = data.modelCompanyCode;
  const QString yearText = QString::number(year);
  const QString what = QStringLiteral("azienda modello %1 anno %2").arg(code, yearText);
  if (!holdsModelCompany(path, data)) {
    report.steps.push_back({what, SeedStep::Skipped,
                            QStringLiteral("l'archivio aziende non ha \"%1\" nel codice %2").arg(data.modelCompany.CompanyName, code)});
    return;
  }
  // When this year is already there, other years are not looked for, so a second run can add files
  // the first one could not write. With 2024 and 2025 on disk, a run for 2025 goes on, while one
  // for 2026 is skipped.
  const bool yearExists = datafiles::opens(dataFileNameFor(path, yearText, code, "ct"));
  if (!yearExists) {
    if (const int other = otherWorkingYear(path, code, year)) {
      report.steps.push_back({what, SeedStep::Skipped, QStringLiteral("l'azienda ha già l'anno %1").arg(other)});
      return;
    }
  }
  for (const FileSetEntry& entry : modelCompanyFiles(data))
    report.steps.push_back(layFile(path, yearText, code, entry));
}

// A setting that cannot be written makes the whole report failed, but the data files are still
// laid out.
void layPasswordSetting(const QString& folder, SeedReport& report) {
  const QString name = QFileInfo(installationSettingsFile(folder)).fileName();
  switch (ensureDataFilePassword(folder)) {
    case PasswordSettingOutcome::Written:
      report.steps.push_back({name, SeedStep::Created, QStringLiteral("password degli archivi")});
      break;
    case PasswordSettingOutcome::Kept:
      report.steps.push_back({name, SeedStep::Kept, QStringLiteral("la password degli archivi c'è già")});
      break;
    case PasswordSettingOutcome::Failed:
      report.steps.push_back({name, SeedStep::Failed, QStringLiteral("impostazioni non scrivibili")});
      break;
  }
  // The files are opened with the installation's own password from here on.
  loadDataFilePassword(folder);
}

} // namespace

// Kept and skipped items do not count as failures, so a repeated run over a complete installation
// succeeds.
bool SeedReport::failed() const {
  return std::ranges::any_of(steps, [](const SeedStep& s) { return s.outcome == SeedStep::Failed; });
}

QStringList installedCompanyCodes() {
  QStringList codes;
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'A'; b <= 'Z'; ++b)
      codes.append(QString(QChar::fromLatin1(a)) + QChar::fromLatin1(b));
  return codes;
}

// The year and the folder are checked before anything else; either fault ends the run with a
// single failed step.
SeedReport seedInstallation(const QString& folder, const InstallationData& data, int year) {
  SeedReport report;
  if (year < FirstWorkingYear || year > LastWorkingYear) {
    report.steps.push_back({QStringLiteral("anno %1").arg(year), SeedStep::Failed,
                            QStringLiteral("l'anno di lavoro va dal %1 al %2").arg(FirstWorkingYear).arg(LastWorkingYear)});
    return report;
  }
  if (!QDir().mkpath(folder)) {
    report.steps.push_back({folder, SeedStep::Failed, QStringLiteral("cartella non creata")});
    return report;
  }
  layPasswordSetting(folder, report);
  const QString path = QDir(folder).absolutePath() + u'/';
  for (const FileSetEntry& entry : globalFiles(data))
    report.steps.push_back(layFile(path, {}, {}, entry));
  layModelCompany(path, data, year, report);
  return report;
}

} // namespace zenfo
