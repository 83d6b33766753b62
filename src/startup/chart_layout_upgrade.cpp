#include "startup/chart_layout_upgrade.h"

#include "common/archive_errors.h"
#include "common/company_use.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "startup/data_file_replace.h"

namespace zenfo {

namespace {

constexpr int16_t Position = 9999;
const QString ChartUpgradeErrorTitle = QStringLiteral("Errore (aggiorna pc)");

[[nodiscard]] int16_t chartArchive() { return int16_t(oldAccountFile().archiveCode); }

// Every handle of the conversion, closed however it ends; a scratch file that was not moved
// into place goes with them, and one that cannot is reported (the next conversion tries again).
struct Conversion {
  QString scratchName;
  int32_t chart = 0;
  int32_t scratch = 0;
  bool scratchMade = false;

  ~Conversion() {
    datafiles::closeWhenFree(scratch);
    datafiles::closeWhenFree(chart);
    if (scratchMade) ReportArchiveError(datafiles::kill(scratchName), OpKill, chartArchive(), Position);
  }
};

// Why the conversion stopped, told once the files are closed and the hourglass is gone.
QString failureReason;

ChartUpgradeOutcome fail(const QString& reason) {
  failureReason = reason;
  return ChartUpgradeOutcome::Failed;
}

// Opens the year's chart, rebuilding a map that no longer matches its records: that is how a
// conversion interrupted between moving the records and moving the map leaves the file.
isam::Status openChart(const QString& name, int32_t& handle) {
  isam::Status status = datafiles::open(name, handle);
  if (status == isam::DamagedMap) {
    int32_t zero = 0, count = 0;
    if (VTMakeMap(isam::canonicalPath(name.toStdString()) + ".ISD", zero, count) == 0)
      status = datafiles::open(name, handle);
  }
  return status;
}

AccountRecord convertedAccount(const OldAccountRecord& old) {
  AccountRecord account;
  static_cast<AccountLeadingFields&>(account) = old;
  // The old layout's numbers had another meaning: they are not carried over.
  account.SpareAmount1 = 0;
  account.SpareAmount2 = 0;
  account.SpareAmount3 = 0;
  account.SpareAmount4 = 0;
  account.SpareAmount5 = 0;
  account.SpareAmount6 = 0;
  return account;
}

ChartUpgradeOutcome convert() {
  const DataFileInfo& current = *findDataFile("pc");
  const QString chartName = dataFileName("pc");
  Conversion c;
  c.scratchName = chartUpgradeScratchFile();

  isam::Status status = openChart(chartName, c.chart);
  if (status != 0) {
    ReportArchiveError(status, OpOpen, chartArchive(), Position);
    // Only a year that has no chart at all gets a new empty one; a chart that exists but does
    // not open is never replaced.
    if (status != isam::FileMissing)
      return fail(QStringLiteral("Il piano dei conti non si apre (errore %1).").arg(status.code()));
  } else {
    std::string layout;
    int keyLength = 0;
    if (!isam::fileLayout(c.chart, layout, keyLength))
      return fail(QStringLiteral("Impossibile leggere il formato del piano dei conti."));
    if (layout == current.templateText) return ChartUpgradeOutcome::AlreadyCurrent;
    if (layout != oldAccountFile().templateText)
      return fail(QStringLiteral("Il piano dei conti ha un formato sconosciuto."));
  }

  // Another workstation with the company open reads the chart it is about to lose.
  const CompaniesTaken taken(DataPath, {.codes = {CompanyCode}});
  if (taken.refusal()) return fail(*taken.refusal());
  // One a conversion stopped short left goes first: a scratch that stays is one not made.
  status = datafiles::kill(c.scratchName);
  if (status == 0) status = datafiles::create(current, c.scratchName);
  if (status != 0)
    return fail(
        QStringLiteral("Impossibile creare il file temporaneo del piano dei conti (errore %1).").arg(status.code()));
  c.scratchMade = true;
  status = datafiles::open(c.scratchName, c.scratch);
  ReportArchiveError(status, OpOpen, chartArchive(), Position);
  if (status != 0)
    return fail(
        QStringLiteral("Impossibile aprire il file temporaneo del piano dei conti (errore %1).").arg(status.code()));

  // One unit for the whole chart: a few thousand accounts are written at the cost of one. It
  // ends before the conversion's files are closed, on every way out.
  const Table<AccountRecord> converted(current, c.scratch);
  WorkSession session;
  const bool inUnit = session.begin(converted);
  if (c.chart) {
    const Table<OldAccountRecord> old(oldAccountFile(), c.chart);
    isam::Status written = isam::Ok;
    status = old.walk(Table<OldAccountRecord>::primary, Direction::Forward, [&](const Read<OldAccountRecord>& read) {
      written = converted.put(read.key, convertedAccount(read.record()), isam::InsertOnly);
      ReportArchiveError(written, OpWrite, chartArchive(), Position);
      return written == 0;
    });
    if (written != 0)
      return fail(QStringLiteral("Errore %1 durante la scrittura del piano dei conti convertito.").arg(written.code()));
    // Anything but the end of the file means the walk stopped short, on a record it could not
    // read: the accounts after it would be lost.
    if (status != isam::NotFound)
      return fail(QStringLiteral("Errore %1 durante la lettura del piano dei conti.").arg(status.code()));
  }
  if (inUnit) {
    // A copy the disk did not confirm is in the scratch all the same, and takes the chart's place.
    status = session.commit();
    if (status == isam::NotConfirmed) status = commitMade(status, OpWrite, chartArchive(), Position) ? isam::Status(isam::Ok) : status;
    if (status != 0)
      return fail(QStringLiteral("Errore %1 durante la scrittura del piano dei conti convertito.").arg(status.code()));
  }

  // The files are replaced only once both are closed.
  status = isam::firstFailure(datafiles::close(c.scratch), datafiles::close(c.chart));
  if (status != 0) return fail(QStringLiteral("Impossibile chiudere il piano dei conti (errore %1).").arg(status.code()));
  if (!replaceDataFile(c.scratchName.toStdString(), chartName.toStdString()))
    return fail(QStringLiteral("Impossibile sostituire il piano dei conti con quello convertito."));
  c.scratchMade = false;
  return ChartUpgradeOutcome::Converted;
}

} // namespace

QString chartUpgradeScratchFile() { return DataPath + WorkYear + CompanyCode + QStringLiteral("tempPC"); }

ChartUpgradeOutcome UpgradeChartLayout() {
  ChartUpgradeOutcome outcome;
  {
    Hourglass hourglass;
    outcome = convert();
  }
  if (outcome == ChartUpgradeOutcome::Failed)
    ShowMessage(failureReason + QStringLiteral(" Il piano dei conti non è stato convertito: la conversione sarà "
                                               "ripetuta alla prossima scelta dell'azienda."),
                48, ChartUpgradeErrorTitle);
  return outcome;
}

} // namespace zenfo
