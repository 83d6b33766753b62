#include "startup/chart_layout_upgrade.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/hourglass.h"
#include "common/message.h"
#include "common/record_images.h"
#include "startup/data_file_replace.h"

#include <QCursor>
#include <QGuiApplication>

namespace zenfo {

namespace {

constexpr int16_t Position = 9999;
const QString ErrorTitle = QStringLiteral("Errore (aggiorna pc)");

int16_t chartArchive() { return int16_t(oldAccountFile().archiveCode); }

// Every handle of the conversion, closed however it ends; a scratch file that was not moved
// into place goes with them.
struct Conversion {
  std::string scratchName;
  int32_t chart = 0;
  int32_t scratch = 0;
  bool inTransaction = false;
  bool scratchMade = false;

  ~Conversion() {
    closeScratch();
    if (chart) VmxClose(chart);
    if (scratchMade) VmxKill(scratchName);
  }
  void closeScratch() {
    if (inTransaction) isam::RollbackTransaction(scratch);
    inTransaction = false;
    if (scratch) VmxClose(scratch);
    scratch = 0;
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
int16_t openChart(const std::string& name, int32_t& handle) {
  int16_t status = VmxOpen(name, 0, 3, handle, DataFilePassword());
  if (status == isam::DamagedMap) {
    int32_t zero = 0, count = 0;
    if (VTMakeMap(isam::CanonicalPath(name) + ".ISD", zero, count) == 0)
      status = VmxOpen(name, 0, 3, handle, DataFilePassword());
  }
  if (status != 0) handle = 0;
  return status;
}

void fillWriteImageFromOld() {
  ClearAccountWriteRecord();
  static_cast<AccountLeadingFields&>(AccountWriteRecord) = OldAccountReadRecord;
  // The old layout's numbers had another meaning: they are not carried over.
  AccountWriteRecord.SpareAmount1 = 0;
  AccountWriteRecord.SpareAmount2 = 0;
  AccountWriteRecord.SpareAmount3 = 0;
  AccountWriteRecord.SpareAmount4 = 0;
  AccountWriteRecord.SpareAmount5 = 0;
  AccountWriteRecord.SpareAmount6 = 0;
}

ChartUpgradeOutcome convert() {
  const DataFileInfo& current = *findDataFile("pc");
  const std::string chartName = DataFileName("pc").toStdString();
  Conversion c;
  c.scratchName = ChartUpgradeScratchFile().toStdString();

  IsamStatus = openChart(chartName, c.chart);
  if (IsamStatus != 0) {
    ReportArchiveError(OpOpen, chartArchive(), Position);
    // Only a year that has no chart at all gets a new empty one; a chart that exists but does
    // not open is never replaced.
    if (IsamStatus != isam::FileMissing)
      return fail(QStringLiteral("Il piano dei conti non si apre (errore %1).").arg(IsamStatus));
  } else {
    std::string layout;
    int keyLength = 0;
    isam::FileLayout(c.chart, layout, keyLength);
    if (layout == current.templateText) return ChartUpgradeOutcome::AlreadyCurrent;
    if (layout != oldAccountFile().templateText)
      return fail(QStringLiteral("Il piano dei conti ha un formato sconosciuto."));
  }

  VmxKill(c.scratchName);
  IsamStatus = VmxCreate(c.scratchName, current.keyLength, 0, 0, 0, std::string(current.templateText));
  if (IsamStatus != 0)
    return fail(
        QStringLiteral("Impossibile creare il file temporaneo del piano dei conti (errore %1).").arg(IsamStatus));
  c.scratchMade = true;
  IsamStatus = VmxOpen(c.scratchName, 0, 3, c.scratch, DataFilePassword());
  if (IsamStatus != 0) c.scratch = 0;
  ReportArchiveError(OpOpen, chartArchive(), Position);
  if (IsamStatus != 0)
    return fail(
        QStringLiteral("Impossibile aprire il file temporaneo del piano dei conti (errore %1).").arg(IsamStatus));

  // One transaction for the whole chart: a few thousand accounts are written at the cost of one.
  c.inTransaction = isam::BeginTransaction(c.scratch) == 0;
  if (c.chart) {
    isam::Record values;
    std::string indexValue, key;
    while ((IsamStatus = VmxGet(c.chart, 0, isam::Next, {}, indexValue, key, values)) == 0) {
      if (!OldAccountRecord::fromRecord(values, OldAccountReadRecord)) {
        IsamStatus = isam::Corrupt;
        break;
      }
      fillWriteImageFromOld();
      IsamStatus = VmxPut(c.scratch, key, AccountWriteRecord.toRecord(), isam::InsertOnly);
      ReportArchiveError(OpWrite, chartArchive(), Position);
      if (IsamStatus != 0)
        return fail(QStringLiteral("Errore %1 durante la scrittura del piano dei conti convertito.").arg(IsamStatus));
    }
    // Anything but the end of the file means the walk stopped short, on a record it could not
    // read: the accounts after it would be lost.
    if (IsamStatus != isam::NotFound)
      return fail(QStringLiteral("Errore %1 durante la lettura del piano dei conti.").arg(IsamStatus));
  }
  if (c.inTransaction) {
    c.inTransaction = false;
    IsamStatus = isam::CommitTransaction(c.scratch);
    if (IsamStatus != 0)
      return fail(QStringLiteral("Errore %1 durante la scrittura del piano dei conti convertito.").arg(IsamStatus));
  }

  c.closeScratch();
  if (c.chart) VmxClose(c.chart);
  c.chart = 0;
  IsamStatus = 0;
  if (!ReplaceDataFile(c.scratchName, chartName)) {
    IsamStatus = isam::IoError;
    return fail(QStringLiteral("Impossibile sostituire il piano dei conti con quello convertito."));
  }
  c.scratchMade = false;
  return ChartUpgradeOutcome::Converted;
}

} // namespace

QString ChartUpgradeScratchFile() { return DataPath + WorkYear + CompanyCode + QStringLiteral("tempPC"); }

ChartUpgradeOutcome UpgradeChartLayout() {
  ChartUpgradeOutcome outcome;
  {
    Hourglass hourglass;
    outcome = convert();
  }
  if (outcome == ChartUpgradeOutcome::Failed)
    ShowMessage(failureReason + QStringLiteral(" Il piano dei conti non è stato convertito: la conversione sarà "
                                               "ripetuta alla prossima scelta dell'azienda."),
                48, ErrorTitle);
  return outcome;
}

} // namespace zenfo
