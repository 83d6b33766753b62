/*
 * Builds the file set of the following accounting year in a work folder and publishes it only once
 * it is complete. OpenNextYear makes the refusals and owns the work folder; makeNextYear creates
 * the empty files, then fills counters, accounts and bank accounts from the tables of the working
 * context, which still point at the year in use. The steps return false on failure and are
 * chained, so the first one that fails ends the work before publishFiles runs. The table of
 * positions ties a file's prefix to the numbers its failures are reported with.
 */
#include "archives/next_year.h"

#include "archives/archive_file_moves.h"
#include "archives/file_made_hook.h"
#include "archives/staged_files.h"
#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/record_images.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/work_session.h"
#include "common/working_context.h"

#include <array>
#include <optional>

namespace zenfo {

namespace {

// The new year's files in the order they are made, with their report positions. The bank
// file's close has no position of its own and takes its open's.
const std::vector<FilePositions> kNextYearFiles{
    {"ct", 863, 864, 865, 866},      {"pc", 662, 951, 952, 954},      {"iv", 663, 663, 663, 663},
    {"ia", 664, 664, 664, 664},      {"ic", 665, 665, 665, 665},      {"tt", 666, 666, 666, 666},
    {"cc", 678, 1318, 1953, 1318},   {"cx", 679, 679, 679, 679},      {"ra", 2340, 2340, 2340, 2340},
    {"Kra", 2340, 2340, 2340, 2340}, {"si", 873, 874, 875, 876},      {"sd", 679, 679, 679, 679},
    {"sf", 681, 681, 681, 681},      {"pr", 885, 886, 0, 950},
};

// Where a counter's starting value comes from: Zero leaves the fresh record as it is, Conto and Ba
// take the number of the counter in the year in use, Version fills the text instead of the number.
enum class Carried { Zero, Conto, Ba, Version };

struct NextYearCounter {
  const char* name;
  // 0 means no position of its own: writeCounters then reports at 886, the position of the open of
  // "pr".
  int16_t position;
  Carried value = Carried::Zero;
};

// The 72 counters of the new year, in the order they are written.
std::vector<NextYearCounter> nextYearCounters() {
  std::vector<NextYearCounter> out;
  // The thirteen names take 887 to 899. Position 900 is the failed read of the old "conto" and 901
  // its write, so the run below starts again at 902; a name put in the middle shifts the positions
  // after it.
  int16_t position = 887;
  for (const char* name : {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mc", "mm", "ia", "iv", "ic"})
    out.push_back({name, position++});
  out.push_back({"conto", 901, Carried::Conto});
  position = 902;
  for (const char* name : {"dati", "xx", "yy", "scaclird", "scaclitr", "agente", "scafornrd", "giornale"})
    out.push_back({name, position++});
  out.push_back({"mp", 3200});
  out.push_back({"mcc", 3200});
  out.push_back({"ba", 9139, Carried::Ba});
  out.push_back({"mra", 7690});
  static const std::array<std::array<const char*, 9>, 5> series{{
      {"fv1", "fv2", "fv3", "fv4", "fv5", "fv6", "fv7", "fv8", "fv9"},
      {"prot1", "prot2", "prot3", "prot4", "prot5", "prot6", "prot7", "prot8", "prot9"},
      {"co1", "co2", "co3", "co4", "co5", "co6", "co7", "co8", "co9"},
      {"regiv1", "regiv2", "regiv3", "regiv4", "regiv5", "regiv6", "regiv7", "regiv8", "regiv9"},
      {"regia1", "regia2", "regia3", "regia4", "regia5", "regia6", "regia7", "regia8", "regia9"},
  }};
  // Pairs by index with the rows of `series`, so a new row needs its first position here too. For
  // "co3", s is 2 and i is 2, which gives 2441 + 2 = 2443.
  static const std::array<int16_t, 5> firstPositions{914, 923, 2441, 932, 941};
  for (size_t s = 0; s < series.size(); ++s)
    for (size_t i = 0; i < 9; ++i) out.push_back({series[s][i], int16_t(firstPositions[s] + i)});
  out.push_back({"versione", 0, Carried::Version});
  return out;
}

// The new year being made in the work folder.
struct NewYear {
  QString workPath;
  QString year;
  QString name(std::string_view prefix) const { return dataFileNameFor(workPath, year, CompanyCode, prefix); }
};

const FilePositions& at(std::string_view prefix) { return positionsOf(kNextYearFiles, prefix); }

// Lets a step be tested and reported in one expression. Only Ok passes, so a status that is a
// normal ending, such as NotFound after a walk, has to be sorted out before it gets here.
bool checked(isam::Status status, int16_t operation, std::string_view prefix, int16_t position) {
  if (status == isam::Ok) return true;
  reportFileFailure(status, operation, prefix, position);
  return false;
}
template <typename R>
bool checked(isam::Status status, int16_t operation, const Table<R>& file, int16_t position) {
  return checked(status, operation, file.file().prefix, position);
}

// The prefix must be one findDataFile knows, as its result is dereferenced at once, and must be
// listed in kNextYearFiles for its position.
bool createNewFile(const NewYear& year, std::string_view prefix) {
  if (!checked(datafiles::create(*findDataFile(prefix), year.name(prefix)), OpCreate, prefix, at(prefix).create))
    return false;
  fileMade(year.name(prefix));
  return true;
}

// A new file open for the session's span; a failed open is reported.
template <typename R>
[[nodiscard]] std::optional<Table<R>> openNewFile(WorkSession& session, const NewYear& year, std::string_view prefix) {
  const WorkSession::File<R> file = session.openFile<R>(prefix, year.name(prefix), at(prefix).close);
  if (!checked(file.status, OpOpen, prefix, at(prefix).open)) return std::nullopt;
  return file.table;
}

template <typename R>
bool putNew(const Table<R>& file, const KeyText& key, const R& record, isam::PutMode mode, int16_t position) {
  return checked(file.put(key, record, mode), OpWrite, file, position);
}

// The records of one new file are written in one unit of their own.
template <typename R>
bool beginBulk(WorkSession& session, const Table<R>& file) {
  // begin tells only yes or no, so the reason of a failure is fetched from the session and then
  // reported like that of the other steps.
  return checked(session.begin(file) ? isam::Status(isam::Ok) : session.status(), OpWrite, file, at(file.file().prefix).write);
}
template <typename R>
bool commitBulk(WorkSession& session, const Table<R>& file) {
  const DataFileInfo* info = findDataFile(file.file().prefix);
  return commitMade(session.commit(), OpWrite, int16_t(info ? info->archiveCode : 0), at(file.file().prefix).write);
}
// A failed close is reported as a failure of the year being made, with a box.
template <typename R>
bool closeNewFile(WorkSession& session, const Table<R>& file) {
  return checked(session.close(file), OpCreate, file, at(file.file().prefix).close);
}

// Creates the file and fills it in one go. A single put needs no unit around it, and the close
// counts as part of the success, so a file that fails to close stops the whole year.
template <typename R>
bool writeSingleRecord(const NewYear& year, std::string_view prefix, const R& record) {
  if (!createNewFile(year, prefix)) return false;
  WorkSession session;
  const std::optional<Table<R>> file = openNewFile<R>(session, year, prefix);
  return file && putNew(*file, SingleRecordKey, record, isam::InsertOrReplace, at(prefix).write) &&
         closeNewFile(session, *file);
}

// Needs "pr" already created. The counters go into one unit, and a failure on the way returns
// before the commit.
bool writeCounters(const NewYear& year) {
  WorkSession session;
  const std::optional<Table<CounterRecord>> file = openNewFile<CounterRecord>(session, year, "pr");
  if (!file || !beginBulk(session, *file)) return false;
  // The counters of the year in use, read while `file` takes those of the new year.
  const Table<CounterRecord> current = workingContext().table<CounterRecord>();
  for (const NextYearCounter& counter : nextYearCounters()) {
    CounterRecord carried;
    if (counter.value == Carried::Conto) {
      const Read<CounterRecord> conto = current.find("conto");
      // The numbering of accounts and bank accounts cannot go on from a number nobody knows.
      if (!conto) {
        ReportArchiveError(conto.status(), OpRead, 4, 900);
        return false;
      }
      // Carried over as it stands: a "conto" of 152 in the year in use starts the new year at 152,
      // since copyAccounts and copyBankAccounts bring the existing accounts along.
      carried.CounterValue = conto.record().CounterValue;
    } else if (counter.value == Carried::Ba) {
      const Read<CounterRecord> assets = current.find("ba");
      // No "ba" in the year in use is no asset yet; any other failure would restart the
      // company's asset numbering over keys its asset file holds. A record the engine finds
      // but that cannot be read carries 0, as nothing can be told of it.
      if (assets.status() != isam::Ok && assets.status() != isam::NotFound && assets.status() != isam::Corrupt)
        return checked(assets.status(), OpRead, *file, counter.position);
      carried.CounterValue = assets.ok() ? assets.record().CounterValue : 0;
    } else if (counter.value == Carried::Version) {
      carried.CounterText = QStringLiteral("9.0.0");
    }
    if (!putNew(*file, counter.name, carried, isam::InsertOrReplace, counter.position ? counter.position : 886))
      return false;
  }
  return commitBulk(session, *file) && closeNewFile(session, *file);
}

// Puts each account under the key it has in the year in use. The new file starts empty, so
// InsertOnly turns a repeated key into a reported failure instead of a silent overwrite.
bool copyAccounts(const NewYear& year) {
  WorkSession session;
  const std::optional<Table<AccountRecord>> file = openNewFile<AccountRecord>(session, year, "pc");
  if (!file || !beginBulk(session, *file)) return false;
  // Set by the callback, whose false return also stops the walk; it tells a failed write apart
  // from a failed read.
  bool written = true;
  const isam::Status st = workingContext().table<AccountRecord>()
                         .walk(Table<AccountRecord>::primary, Direction::Forward, [&](const Read<AccountRecord>& account) {
                           written =
                               putNew(*file, account.key, withoutSpareFields(account.record()), isam::InsertOnly, 952);
                           return written;
                         });
  // Tested before the walk's status because putNew has already reported the failure; going on
  // would risk a second report.
  if (!written) return false;
  // NotFound is the normal end of the walk, when no further record follows, so it leads on to the
  // commit.
  if (st != isam::NotFound) return checked(st, OpRead, *file, 951);
  return commitBulk(session, *file) && closeNewFile(session, *file);
}

bool copyBankAccounts(const NewYear& year) {
  WorkSession session;
  const std::optional<Table<BankAccountRecord>> file = openNewFile<BankAccountRecord>(session, year, "cc");
  if (!file) return false;
  // The source table is opened through the session before the unit begins, and the walk below then
  // uses it as open.
  if (!session.useShared<BankAccountRecord>()) return false; // the open was reported
  bool copied = beginBulk(session, *file);
  using BankAccounts = Table<BankAccountRecord>;
  isam::Status st = isam::NotFound;
  // The walk follows the index on the account name, so records enter the new file in name order.
  if (copied)
    st = workingContext().tableAsOpen<BankAccountRecord>()
             .walk(BankAccounts::on<&BankAccountRecord::BankAccountName>, Direction::Forward,
                   [&](const Read<BankAccountRecord>& account) {
                     BankAccountRecord carried = account.record();
                     // Changed on a copy, so the record of the year in use keeps its amounts: an
                     // account standing at 1250 there arrives here with 0, its other fields
                     // untouched.
                     carried.Balance = 0;
                     carried.ExtraBalance = 0;
                     copied = putNew(*file, account.key, carried, isam::InsertOnly, 1953);
                     return copied;
                   });
  // Skipped when the begin or a put failed, as that has been reported already.
  if (copied && st != isam::NotFound) copied = checked(st, OpRead, *file, 1318);
  return copied && commitBulk(session, *file) && closeNewFile(session, *file);
}

// Creates all the files first, in the order of kNextYearFiles, because the three filling functions
// open files that must exist. Counters come first among them, so an unreadable "conto" stops the
// work before any account is copied.
bool makeNextYear(const QString& workPath, const QString& nextYear) {
  const NewYear year{workPath, nextYear};
  if (!writeSingleRecord(year, "ct", YearStatusRecord{})) return false;
  for (std::string_view prefix : {"pc", "iv", "ia", "ic", "tt", "cc", "cx", "ra", "Kra"})
    if (!createNewFile(year, prefix)) return false;
  if (!writeSingleRecord(year, "si", VatBalanceRecord{})) return false;
  for (std::string_view prefix : {"sd", "sf", "pr"})
    if (!createNewFile(year, prefix)) return false;
  return writeCounters(year) && copyAccounts(year) && copyBankAccounts(year);
}

} // namespace

// Text that is not a number reads as 0 and gives "0001", the zeros filling up to four places.
QString nextYearText(const QString& workYear) {
  return QStringLiteral("%1").arg(workYear.toInt() + 1, 4, 10, QLatin1Char('0'));
}

Outcome OpenNextYear(const QString& nextYear) {
  // A year past the last working one could be neither chosen nor backed up: nothing is made.
  if (nextYear.toInt() > LastWorkingYear) {
    return Outcome::refusal(QStringLiteral("L'anno %1 non può essere aperto: il programma gestisce gli anni dal %2 al %3.")
                                .arg(nextYear)
                                .arg(FirstWorkingYear)
                                .arg(LastWorkingYear),
                            QStringLiteral("Attenzione"))
        .closing();
  }
  if (datafiles::opens(dataFileNameFor(DataPath, nextYear, CompanyCode, "ct"))) {
    return Outcome::refusal(QStringLiteral("Archivi già aperti"), QStringLiteral("Errore")).closing();
  }
  WorkFolder work(DataPath);
  if (!work.isValid()) {
    // No file has been tried yet, so the failure is told as one of creating "ct", the first of the
    // set.
    reportFileFailure(isam::IoError, OpCreate, "ct", 863);
    return Outcome::failure().closing();
  }
  // By the time publishFiles runs, the sessions, local to the functions that filled the files,
  // have ended.
  const bool made = makeNextYear(work.path(), nextYear) &&
                    publishFiles(work.path(), DataPath, nextYear, CompanyCode, kNextYearFiles);
  return made ? Outcome::finished() : Outcome::failure().closing();
}

} // namespace zenfo
