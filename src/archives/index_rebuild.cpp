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

#include <algorithm>
#include <cerrno>
#include <vector>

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

// Makes a file's map before its rebuild. A map that fails to be made shows in the rebuild that
// follows, which reads it and answers for the file; the making's own status goes to the debug
// output for whoever follows a fault.
void makeMap(const std::string& name) {
  int32_t zero = 0, count = 0;
  const isam::Status status = VTMakeMap(name, zero, count);
  if (status != isam::Ok) qDebug("makeMap: \"%s\" ended with status %d; the rebuild follows", name.c_str(), int(status.code()));
}

isam::Status rebuild(const std::string& name, std::string& message, isam::RebuildFindings& found) {
  int32_t records = 0, indexes = 0;
  message.clear();
  return VTRebuild(name, message, records, indexes, found);
}

void showCopyFailure(const QString& description) {
  ShowMessage(description, 48, QStringLiteral("Errore (ric. indici)"));
}

const QString scratchBaseName = QStringLiteral("temppc");

// Copies the open chart into the open scratch file in one unit; the status of the record that
// could not be read or written (reported), nothing of the copy then kept, or 0.
isam::Status copyChartRecords(int32_t scratch) {
  const Table<AccountRecord> copy(*findDataFile("pc"), scratch);
  WorkSession session;
  if (!session.begin(copy)) {
    ReportArchiveError(session.status(), OpWrite, 1, 952);
    return session.status();
  }
  isam::Status written = isam::Ok;
  bool decoded = true;
  const int32_t chart = workingContext().handleOf<AccountRecord>();
  const isam::Status read = isam::scan(chart, {}, [&](const std::string& key, const isam::Record& values) {
    AccountRecord account;
    decoded = AccountRecord::fromRecord(values, account);
    if (!decoded) return false;
    written = copy.put(key, withoutSpareFields(account), isam::InsertOnly);
    ReportArchiveError(written, OpWrite, 1, 952);
    return written == 0;
  });
  if (written != 0) return written;
  if (read != 0 || !decoded) {
    // A record that cannot be read would be missing from the copy: the chart is kept.
    const isam::Status failure = read != 0 ? read : isam::Status(isam::Corrupt);
    ReportArchiveError(failure, OpRead, 1, 953);
    return failure;
  }
  // A copy the disk did not confirm is in the scratch all the same, and takes the chart's place.
  const isam::Status committed = session.commit();
  return commitMade(committed, OpWrite, 1, 952) ? isam::Status(isam::Ok) : committed;
}

// Mended losing records: the message names them and the damaged original kept beside the file.
bool mendedLosingRecords(isam::Status status, const isam::RebuildFindings& found) {
  return status == isam::Corrupt && found.lostRecords;
}

// A file as it stands on the disk ("2016aapc.ISD"), for the operator to find it: the name the
// tools are handed is the logical one.
QString diskFileName(const QString& fileName) {
  const QString logical = fileName.endsWith(QLatin1String(".isd"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
  return QString::fromStdString(isam::canonicalPath(logical.toStdString())) + QStringLiteral(".ISD");
}

// What went wrong in a rebuild: the statuses of the files that failed, whether a file's records
// could not all be read, the status the chart's copy failed with (its box shown already), the
// files mended whole and those mended losing records (a failure each, listed with its losses).
struct RebuildFailures {
  std::vector<isam::Status> statuses;
  bool unreadRecords = false;
  isam::Status chart = isam::Ok;
  QStringList mended;
  QStringList mendedWithLoss;
};

// The disk, the memory or the descriptors run out: a rebuild run again meets them again.
bool isLackOfResources(isam::Status status) {
  return status == isam::DiskFull || status == isam::OutOfMemory || status == isam::TooManyFiles;
}

// The box that closes a rebuild. A failure of the chart's copy has shown its box already: when
// every file failed the same way, that box is the one for the whole rebuild. A lack of resources
// is said as such, with what to do, rather than telling the operator to run the rebuild again.
void tellRebuildOutcome(int errors, const RebuildFailures& failures) {
  const QString mended =
      failures.mended.isEmpty()
          ? QString()
          : QStringLiteral("\nGli archivi con pagine danneggiate sono stati riparati senza perdere record: ") +
                failures.mended.join(QStringLiteral(", ")) +
                QStringLiteral(". Conviene controllare il disco su cui si trovano.");
  if (errors == 0) {
    ShowMessage(QStringLiteral("La ricostruzione degli indici è stata effettuata") + mended, mended.isEmpty() ? 64 : 48,
                QStringLiteral("Zenfo"));
    return;
  }
  if (failures.chart != 0 && !failures.unreadRecords &&
      std::ranges::all_of(failures.statuses, [&](isam::Status status) { return status == failures.chart; }))
    return;
  beep();
  if (const auto lack = std::ranges::find_if(failures.statuses, isLackOfResources); lack != failures.statuses.end()) {
    ShowMessage(QStringLiteral("La ricostruzione degli indici non è stata completata.\n") + archiveFailureReason(*lack),
                48, QStringLiteral("Attenzione"));
    return;
  }
  // A file mended losing records is mended: rebuilding it again finds nothing more to mend.
  if (failures.chart == 0 && !failures.unreadRecords &&
      qsizetype(failures.statuses.size()) == failures.mendedWithLoss.size()) {
    ShowMessage(QStringLiteral("La ricostruzione degli indici è stata effettuata, ma gli archivi ") +
                    failures.mendedWithLoss.join(QStringLiteral(", ")) +
                    QStringLiteral(" erano danneggiati e sono stati riparati perdendo dei record: l'elenco indica "
                                   "quali e il file in cui è conservato l'originale. Controllare i dati di quegli "
                                   "archivi e il disco su cui si trovano.") +
                    mended,
                48, QStringLiteral("Attenzione"));
    return;
  }
  ShowMessage(QStringLiteral("Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e "
                             "verificare se il problema si risolve.") +
                  mended,
              64, QStringLiteral("Attenzione"));
}

} // namespace

QString rebuildFileName(std::string_view prefix) { return dataFileName(prefix) + QStringLiteral(".isd"); }

bool mendedWhole(isam::Status status, const isam::RebuildFindings& found, bool fullSequence) {
  // The full sequence reads every record to its end: one it cannot decode is an error there.
  return status == isam::Ok && found.damagedPages && !found.lostRecords && !(fullSequence && found.unreadableRecords);
}

QString rebuildLine(isam::Status status, const isam::RebuildFindings& found, const QString& fileName,
                    const std::string& message, bool fullSequence, int& errors) {
  QString line;
  if (mendedWhole(status, found, fullSequence))
    return QStringLiteral("RIPARATO archivio ") + diskFileName(fileName) + u' ' + QString::fromStdString(message);
  if (status == 0) {
    line = QStringLiteral("OK archivio ") + fileName;
  } else {
    // A full disk is a failure like any other: the file was not rebuilt.
    line = QStringLiteral("ERRORE ") + (status.code() < 0 ? QString::number(status.code()) : u' ' + QString::number(status.code())) +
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

void RebuildChartFile() { IsamStatus = rebuildChart(); }

isam::Status rebuildChart() {
  // The scratch copy is made in a work folder of its own, so that a rebuild stopped at any point
  // leaves it where the next settling sweeps it; one an earlier version left in the data folder
  // goes first; one that stays is reported, and does not stand in the rebuild's way.
  ReportArchiveError(datafiles::kill(DataPath + scratchBaseName), OpKill, 1, 867);
  const WorkFolder work(DataPath);
  if (!work.isValid()) {
    ReportArchiveError(isam::IoError, OpCreate, 1, 867);
    return isam::IoError;
  }
  const QString scratch = work.path() + scratchBaseName;
  isam::Status status = datafiles::create(*findDataFile("pc"), scratch);
  ReportArchiveError(status, OpCreate, 1, 867);
  if (status != 0) return status;
  int32_t scratchFile = 0;
  status = datafiles::open(scratch, scratchFile);
  ReportArchiveError(status, OpOpen, 1, 951);
  // After a failure the scratch copy goes; its work folder is swept by the next settling if not.
  if (status != 0) return isam::firstFailure(status, datafiles::kill(scratch));
  isam::Status failure = workingContext().open<AccountRecord>(3710);
  if (failure == 0) failure = copyChartRecords(scratchFile);
  status = datafiles::close(scratchFile);
  ReportArchiveError(status, OpClose, 1, 954);
  if (failure == 0) failure = status;
  workingContext().close<AccountRecord>(955);
  if (failure != 0) return isam::firstFailure(failure, datafiles::kill(scratch));
  // The copy's disk files take the chart's names in one step; the chart's own files are set
  // aside first and come back if any rename fails.
  const QString chartBase = QString::fromStdString(isam::canonicalPath(dataFileName("pc").toStdString()));
  std::vector<FileMove> moves;
  QStringList chartFiles;
  for (const QString& file : existingDiskFiles(scratch))
    moves.push_back({file, chartBase + u'.' + QFileInfo(file).suffix()});
  for (const char* extension : {".ISD", ".ISF", ".ISM"}) chartFiles << chartBase + QLatin1String(extension);
  const WorkFolder aside(DataPath);
  errno = 0;
  if (!aside.isValid() || !replaceFilesAllOrNothing(moves, aside, {.codes = {CompanyCode}}, chartFiles)) {
    showCopyFailure(QStringLiteral("Il piano dei conti ricostruito non ha potuto prendere il posto di quello in uso (") +
                    systemErrorText(errno ? errno : EIO) + QStringLiteral("): il piano dei conti è rimasto com'era."));
    return isam::firstFailure(isam::IoError, datafiles::kill(scratch));
  }
  return isam::Ok;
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
  RebuildFailures failures;
  std::string message;
  isam::RebuildFindings found;
  const auto note = [&](isam::Status status, const QString& name, bool fullSequence) {
    const int before = errors;
    addLine(rebuildLine(status, found, name, message, fullSequence, errors));
    if (status != 0) failures.statuses.push_back(status);
    else if (errors != before) failures.unreadRecords = true;
    if (mendedWhole(status, found, fullSequence)) failures.mended << diskFileName(name);
    if (mendedLosingRecords(status, found)) failures.mendedWithLoss << diskFileName(name);
  };
  if (reduced) {
    for (std::string_view prefix : kReducedSequence) {
      const QString name = rebuildFileName(prefix);
      note(rebuild(name.toStdString(), message, found), name, false);
    }
  } else {
    for (const RebuildStep& step : kFullSequence) {
      const QString name = rebuildFileName(step.prefix);
      const std::string file = name.toStdString();
      message.clear();
      if (step.mapFirst) makeMap(file);
      isam::Status status = rebuild(file, message, found);
      if (status == isam::NotFound || status == isam::DamagedMap) {
        makeMap(file);
        status = rebuild(file, message, found);
      }
      note(status, name, true);
    }
  }
  failures.chart = rebuildChart();
  if (failures.chart != 0) ++errors;
  tellRebuildOutcome(errors, failures);
  reopenStandingFiles(kOpenPositions);
  // Any other shared file this workstation had open now reads the rebuilt one.
  workingContext().reopenReplacedFiles();
  ActivityLogLine = QStringLiteral("Effettuata ricostruzione indici ") + (errors > 0 ? QStringLiteral("(errori)") : QString());
  AppendActivityLog();
  return errors;
}

} // namespace zenfo
