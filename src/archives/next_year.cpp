#include "archives/next_year.h"

#include "archives/archive_file_moves.h"
#include "archives/file_made_hook.h"
#include "archives/staged_files.h"
#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/record_images.h"
#include "common/records/data_files.h"
#include "common/records/table.h"
#include "common/working_context.h"

#include <array>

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

enum class Carried { Zero, Conto, Ba, Version };

struct NextYearCounter {
  const char* name;
  int16_t position;
  Carried value = Carried::Zero;
};

// The 72 counters of the new year, in the order they are written.
std::vector<NextYearCounter> nextYearCounters() {
  std::vector<NextYearCounter> out;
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
  static const std::array<int16_t, 5> firstPositions{914, 923, 2441, 932, 941};
  for (size_t s = 0; s < series.size(); ++s)
    for (size_t i = 0; i < 9; ++i) out.push_back({series[s][i], int16_t(firstPositions[s] + i)});
  out.push_back({"versione", 0, Carried::Version});
  return out;
}

// The new year's files being made in the work folder.
class NewYearFiles {
 public:
  NewYearFiles(const QString& workPath, const QString& year) : workPath_(workPath), year_(year) {}
  ~NewYearFiles() { datafiles::close(handle_); }

  bool create(std::string_view prefix) {
    if (!check(datafiles::create(*findDataFile(prefix), name(prefix)), OpCreate, prefix, at(prefix).create))
      return false;
    fileMade(name(prefix));
    return true;
  }
  bool open(std::string_view prefix) {
    prefix_ = prefix;
    return check(datafiles::open(name(prefix), handle_), OpOpen, prefix, at(prefix).open);
  }
  template <typename R>
  bool put(const KeyText& key, const R& record, isam::PutMode mode, int16_t position) {
    return check(Table<R>(prefix_, handle_).put(key, record, mode), OpWrite, prefix_, position);
  }
  bool begin() { return check(isam::beginTransaction(handle_), OpWrite, prefix_, at(prefix_).write); }
  bool commit() { return check(isam::commitTransaction(handle_), OpWrite, prefix_, at(prefix_).write); }
  // A failed close is reported as a failure of the year being made, with a box.
  bool close() { return check(datafiles::close(handle_), OpCreate, prefix_, at(prefix_).close); }
  bool failure(int16_t status, int16_t operation, int16_t position) {
    return check(status, operation, prefix_, position);
  }

 private:
  static const FilePositions& at(std::string_view prefix) { return positionsOf(kNextYearFiles, prefix); }
  QString name(std::string_view prefix) const { return dataFileNameFor(workPath_, year_, CompanyCode, prefix); }
  static bool check(int16_t status, int16_t operation, std::string_view prefix, int16_t position) {
    if (status == 0) return true;
    reportFileFailure(status, operation, prefix, position);
    return false;
  }

  QString workPath_;
  QString year_;
  int32_t handle_ = 0;
  std::string_view prefix_;
};

template <typename R>
bool writeSingleRecord(NewYearFiles& files, std::string_view prefix, const R& record) {
  return files.create(prefix) && files.open(prefix) &&
         files.put(SingleRecordKey, record, isam::InsertOrReplace, positionsOf(kNextYearFiles, prefix).write) &&
         files.close();
}

bool writeCounters(NewYearFiles& files) {
  if (!files.open("pr") || !files.begin()) return false;
  const Table<CounterRecord> current = workingContext().table<CounterRecord>();
  for (const NextYearCounter& counter : nextYearCounters()) {
    CounterRecord carried;
    if (counter.value == Carried::Conto) {
      const Read<CounterRecord> conto = current.find("conto");
      // The numbering of accounts and bank accounts cannot go on from a number nobody knows.
      if (!conto) {
        ReportArchiveError(conto.status, OpRead, 4, 900);
        return false;
      }
      carried.CounterValue = conto.record.CounterValue;
    } else if (counter.value == Carried::Ba) {
      const Read<CounterRecord> assets = current.find("ba");
      // No "ba" in the year in use is no asset yet; any other failure would restart the
      // company's asset numbering over keys its asset file holds. A record the engine finds
      // but that cannot be read carries 0, as nothing can be told of it.
      if (assets.status != isam::Ok && assets.status != isam::NotFound && assets.status != isam::Corrupt)
        return files.failure(assets.status, OpRead, counter.position);
      carried.CounterValue = assets.record.CounterValue;
    } else if (counter.value == Carried::Version) {
      carried.CounterText = QStringLiteral("9.0.0");
    }
    if (!files.put(counter.name, carried, isam::InsertOrReplace, counter.position ? counter.position : 886))
      return false;
  }
  return files.commit() && files.close();
}

bool copyAccounts(NewYearFiles& files) {
  if (!files.open("pc") || !files.begin()) return false;
  bool written = true;
  const int16_t st = workingContext().table<AccountRecord>()
                         .walk(Table<AccountRecord>::primary, Direction::Forward, [&](const Read<AccountRecord>& account) {
                           written = files.put(account.key, withoutSpareFields(account.record), isam::InsertOnly, 952);
                           return written;
                         });
  if (!written) return false;
  if (st != isam::NotFound) return files.failure(st, OpRead, 951);
  return files.commit() && files.close();
}

bool copyBankAccounts(NewYearFiles& files) {
  if (!files.open("cc")) return false;
  OpenBankAccountFile();
  if (IsamStatus != 0) return false;
  bool copied = files.begin();
  using BankAccounts = Table<BankAccountRecord>;
  int16_t st = isam::NotFound;
  if (copied)
    st = workingContext().table<BankAccountRecord>()
             .walk(BankAccounts::on<&BankAccountRecord::BankAccountName>, Direction::Forward,
                   [&](const Read<BankAccountRecord>& account) {
                     BankAccountRecord carried = account.record;
                     carried.Balance = 0;
                     carried.ExtraBalance = 0;
                     copied = files.put(account.key, carried, isam::InsertOnly, 1953);
                     return copied;
                   });
  if (copied && st != isam::NotFound) copied = files.failure(st, OpRead, 1318);
  CloseBankAccountFile();
  return copied && files.commit() && files.close();
}

bool makeNextYear(const QString& workPath, const QString& nextYear) {
  NewYearFiles files(workPath, nextYear);
  if (!writeSingleRecord(files, "ct", YearStatusRecord{})) return false;
  for (std::string_view prefix : {"pc", "iv", "ia", "ic", "tt", "cc", "cx", "ra", "Kra"})
    if (!files.create(prefix)) return false;
  if (!writeSingleRecord(files, "si", VatBalanceRecord{})) return false;
  for (std::string_view prefix : {"sd", "sf", "pr"})
    if (!files.create(prefix)) return false;
  return writeCounters(files) && copyAccounts(files) && copyBankAccounts(files);
}

} // namespace

QString nextYearText(const QString& workYear) {
  return QStringLiteral("%1").arg(workYear.toInt() + 1, 4, 10, QLatin1Char('0'));
}

Outcome OpenNextYear(const QString& nextYear) {
  if (datafiles::opens(dataFileNameFor(DataPath, nextYear, CompanyCode, "ct"))) {
    return Outcome::refusal(QStringLiteral("Archivi già aperti"), QStringLiteral("Errore")).closing();
  }
  WorkFolder work(DataPath);
  if (!work.isValid()) {
    reportFileFailure(isam::IoError, OpCreate, "ct", 863);
    return Outcome::failure().closing();
  }
  const bool made = makeNextYear(work.path(), nextYear) &&
                    publishFiles(work.path(), DataPath, nextYear, CompanyCode, kNextYearFiles);
  return made ? Outcome::finished() : Outcome::failure().closing();
}

} // namespace zenfo
