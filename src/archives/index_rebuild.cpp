#include "archives/index_rebuild.h"

#include "archives/archive_file_moves.h"
#include "common/file_replacement.h"
#include "archives/standing_files.h"
#include "common/activity_log.h"
#include "common/archive_errors.h"
#include "common/company_use.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/record_images.h"
#include "common/records/data_files.h"
#include "common/system_error_text.h"
#include "common/work_session.h"
#include "common/working_context.h"
#include "isam/isam.h"

#include <QFileInfo>

#include <cerrno>

namespace zenfo {

namespace {

constexpr StandingFilePositions kClosePositions{.companies = 3701, .vatCodes = 3702, .yearStatus = 3703,
                                                .accounts = 3704, .counters = 3705};
constexpr StandingFilePositions kOpenPositions{.companies = 3708, .vatCodes = 3707, .yearStatus = 3709,
                                               .accounts = 3710, .counters = 3711};

struct RebuildStep {
  std::string_view prefix;
  bool mapFirst;
};

// The counters "pr", the withholding "Kra", the budget "bp", the party defaults "nx" and the
// notes files are left as they are.
constexpr RebuildStep kFullSequence[] = {
    {"ct", false}, {"pc", true}, {"iv", true},    {"ia", true},   {"ic", true},  {"tt", true},
    {"si", true},  {"sd", true}, {"sf", true},    {"cc", true},   {"cx", true},  {"param", false},
    {"gg", false}, {"cpag", false}, {"civa", true}, {"dataz", true}, {"ba", true}, {"ra", true},
};
// The reduced sequence never makes a map and tries each file once; the sales journal follows
// the entry lines, as in the full sequence's stretch between the chart and the lines.
constexpr std::string_view kReducedSequence[] = {"pc", "ia", "tt", "iv", "si",    "sd",
                                                 "sf", "cc", "cx", "param", "gg", "cpag"};

int16_t makeMap(const std::string& name) {
  int32_t zero = 0, count = 0;
  return VTMakeMap(name, zero, count);
}

int16_t rebuild(const std::string& name, std::string& message) {
  int32_t zero = 0, records = 0, indexes = 0;
  message.clear();
  return VTRebuild(name, message, zero, records, indexes);
}

void showCopyFailure(const QString& description) {
  ShowMessage(description, 48, QStringLiteral("Errore (ric. indici)"));
}

QString scratchName() { return DataPath + QStringLiteral("temppc"); }

// Copies the open chart into the open scratch file in one unit; false when a record could not
// be read or written (reported), nothing of the copy then kept.
bool copyChartRecords(int32_t scratch) {
  const Table<AccountRecord> copy(*findDataFile("pc"), scratch);
  WorkSession session;
  if (!session.begin(copy)) return false;
  bool written = true, decoded = true;
  const int32_t chart = workingContext().handleOf<AccountRecord>();
  const int16_t read = isam::scan(chart, {}, [&](const std::string& key, const isam::Record& values) {
    AccountRecord account;
    decoded = AccountRecord::fromRecord(values, account);
    if (!decoded) return false;
    const int16_t status = copy.put(key, withoutSpareFields(account), isam::InsertOnly);
    ReportArchiveError(status, OpWrite, 1, 952);
    written = status == 0;
    return written;
  });
  if (!written) return false;
  if (read != 0 || !decoded) {
    // A record that cannot be read would be missing from the copy: the chart is kept.
    ReportArchiveError(read != 0 ? read : int16_t(isam::Corrupt), OpRead, 1, 953);
    return false;
  }
  const int16_t committed = session.commit();
  ReportArchiveError(committed, OpWrite, 1, 952);
  return committed == 0;
}

} // namespace

QString rebuildFileName(std::string_view prefix) { return dataFileName(prefix) + QStringLiteral(".isd"); }

QString rebuildLine(int16_t status, const QString& fileName, const std::string& message, bool fullSequence,
                    int& errors) {
  QString line;
  if (status == 0) {
    line = QStringLiteral("OK archivio ") + fileName;
  } else {
    // A full disk is a failure like any other: the file was not rebuilt.
    line = QStringLiteral("ERRORE ") + (status < 0 ? QString::number(status) : u' ' + QString::number(status)) +
           QStringLiteral("  su archivio ") + fileName;
    ++errors;
  }
  if (fullSequence && message != "-EOF-,") {
    line = QStringLiteral("ERRORE su archivio ") + fileName + u' ' + QString::fromStdString(message);
    ++errors;
  } else if (!fullSequence && status != 0 && !message.empty()) {
    // A rebuild that lost records names them and the copy of the damaged file it kept: the
    // operator needs that in the reduced sequence as much as in the full one.
    line += u' ' + QString::fromStdString(message);
  }
  return line;
}

void RebuildChartFile() {
  const QString scratch = scratchName();
  IsamStatus = datafiles::kill(scratch);
  IsamStatus = datafiles::create(*findDataFile("pc"), scratch);
  ReportArchiveError(IsamStatus, OpCreate, 1, 867);
  if (IsamStatus != 0) return;
  int32_t scratchFile = 0;
  IsamStatus = datafiles::open(scratch, scratchFile);
  ReportArchiveError(IsamStatus, OpOpen, 1, 951);
  if (IsamStatus != 0) {
    datafiles::kill(scratch);
    return;
  }
  bool complete = workingContext().open<AccountRecord>(3710) == 0 && copyChartRecords(scratchFile);
  IsamStatus = datafiles::close(scratchFile);
  ReportArchiveError(IsamStatus, OpClose, 1, 954);
  complete = complete && IsamStatus == 0;
  workingContext().close<AccountRecord>(955);
  if (!complete) {
    datafiles::kill(scratch);
    return;
  }
  // The copy's disk files take the chart's names in one step; the chart's own files are set
  // aside first and come back if any rename fails.
  const QString chartBase = QString::fromStdString(isam::canonicalPath(dataFileName("pc").toStdString()));
  std::vector<FileMove> moves;
  QStringList chartFiles;
  for (const QString& file : existingDiskFiles(scratchName()))
    moves.push_back({file, chartBase + u'.' + QFileInfo(file).suffix()});
  for (const char* extension : {".ISD", ".ISF", ".ISM"}) chartFiles << chartBase + QLatin1String(extension);
  const WorkFolder aside(DataPath);
  errno = 0;
  if (!aside.isValid() || !replaceFilesAllOrNothing(moves, aside, {.codes = {CompanyCode}}, chartFiles)) {
    showCopyFailure(QStringLiteral("Il piano dei conti ricostruito non ha potuto prendere il posto di quello in uso (") +
                    systemErrorText(errno ? errno : EIO) + QStringLiteral("): il piano dei conti è rimasto com'era."));
    datafiles::kill(scratch);
  }
}

int runIndexRebuild(bool reduced, const std::function<void(const QString&)>& addLine) {
  // A swap a killed job left half-way is put right first: the rebuild reads the files in place.
  if (const std::optional<QString> unsettled = settleLeftOverWork(DataPath)) {
    beep();
    ShowMessage(QStringLiteral("La ricostruzione degli indici non è stata effettuata.\n") + *unsettled, 48,
                QStringLiteral("Attenzione"));
    return 1;
  }
  // The sequence rebuilds the companies file, the VAT codes and the parameters, which every
  // company reads: no workstation may have any company open meanwhile.
  const CompaniesTaken taken(DataPath, {.every = true});
  if (taken.refusal()) {
    beep();
    ShowMessage(QStringLiteral("La ricostruzione degli indici non è stata effettuata.\n") + *taken.refusal(), 48,
                QStringLiteral("Attenzione"));
    return 1;
  }
  if (!reduced) {
    EnsureBankFiles();
    EnsureAssetFiles();
  }
  closeStandingFiles(kClosePositions);
  int errors = 0;
  std::string message;
  if (reduced) {
    for (std::string_view prefix : kReducedSequence) {
      const QString name = rebuildFileName(prefix);
      const int16_t status = rebuild(name.toStdString(), message);
      addLine(rebuildLine(status, name, message, false, errors));
    }
  } else {
    for (const RebuildStep& step : kFullSequence) {
      const QString name = rebuildFileName(step.prefix);
      const std::string file = name.toStdString();
      message.clear();
      // A map that fails to be made shows in the rebuild that follows it.
      if (step.mapFirst) makeMap(file);
      int16_t status = rebuild(file, message);
      if (status == isam::NotFound || status == isam::DamagedMap) {
        makeMap(file);
        status = rebuild(file, message);
      }
      addLine(rebuildLine(status, name, message, true, errors));
    }
  }
  RebuildChartFile();
  if (errors == 0) {
    ShowMessage(QStringLiteral("La ricostruzione degli indici è stata effettuata"), 64, QStringLiteral("Zenfo"));
  } else {
    beep();
    ShowMessage(QStringLiteral("Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e "
                               "verificare se il problema si risolve."),
                64, QStringLiteral("Attenzione"));
  }
  reopenStandingFiles(kOpenPositions);
  // Any other shared file this workstation had open now reads the rebuilt one.
  workingContext().reopenReplacedFiles();
  ActivityLogLine = QStringLiteral("Effettuata ricostruzione indici ") + (errors > 0 ? QStringLiteral("(errori)") : QString());
  AppendActivityLog();
  return errors;
}

} // namespace zenfo
