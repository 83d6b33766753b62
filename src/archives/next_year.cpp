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
  ~NewYearFiles() {
    if (handle_) VmxClose(handle_);
  }

  bool create(std::string_view prefix) {
    const DataFileInfo* info = findDataFile(prefix);
    if (!check(VmxCreate(name(prefix), info->keyLength, 0, 0, 0, std::string(info->templateText)), OpCreate, prefix,
               at(prefix).create))
      return false;
    FileMade(QString::fromStdString(name(prefix)));
    return true;
  }
  bool open(std::string_view prefix) {
    prefix_ = prefix;
    return check(VmxOpen(name(prefix), 0, 3, handle_, DataFilePassword()), OpOpen, prefix, at(prefix).open);
  }
  bool put(const std::string& key, const isam::Record& values, int mode, int16_t position) {
    return check(VmxPut(handle_, key, values, mode), OpWrite, prefix_, position);
  }
  bool begin() { return check(isam::BeginTransaction(handle_), OpWrite, prefix_, at(prefix_).write); }
  bool commit() { return check(isam::CommitTransaction(handle_), OpWrite, prefix_, at(prefix_).write); }
  // A failed close is reported as a failure of the year being made, with a box.
  bool close() {
    const int16_t st = VmxClose(handle_);
    handle_ = 0;
    return check(st, OpCreate, prefix_, at(prefix_).close);
  }
  bool failure(int16_t status, int16_t operation, int16_t position) {
    return check(status, operation, prefix_, position);
  }

 private:
  static const FilePositions& at(std::string_view prefix) { return PositionsOf(kNextYearFiles, prefix); }
  std::string name(std::string_view prefix) const {
    return DataFileNameFor(workPath_, year_, CompanyCode, prefix).toStdString();
  }
  static bool check(int16_t status, int16_t operation, std::string_view prefix, int16_t position) {
    if (status == 0) return true;
    ReportFileFailure(status, operation, prefix, position);
    return false;
  }

  QString workPath_;
  QString year_;
  int32_t handle_ = 0;
  std::string_view prefix_;
};

bool writeSingleRecord(NewYearFiles& files, std::string_view prefix, const isam::Record& values) {
  return files.create(prefix) && files.open(prefix) &&
         files.put(std::string(SingleRecordKey), values, isam::InsertOrReplace, PositionsOf(kNextYearFiles, prefix).write) &&
         files.close();
}

bool writeCounters(NewYearFiles& files) {
  if (!files.open("pr") || !files.begin()) return false;
  for (const NextYearCounter& counter : nextYearCounters()) {
    ClearCounterWriteRecord();
    if (counter.value == Carried::Conto) {
      isam::Record values;
      std::string key2, key3;
      IsamStatus = VmxGet(CounterFile, 0, isam::Find, "conto", key2, key3, values);
      // The numbering of accounts and bank accounts cannot go on from a number nobody knows.
      if (IsamStatus != 0 || !CounterRecord::fromRecord(values, CounterReadRecord)) {
        if (IsamStatus == 0) IsamStatus = isam::Corrupt;
        ReportArchiveError(OpRead, 4, 900);
        return false;
      }
      CopyCounterValue();
    } else if (counter.value == Carried::Ba) {
      CounterReadRecord.CounterValue = 0;
      isam::Record values;
      std::string key2, key3;
      const int16_t st = VmxGet(CounterFile, 0, isam::Find, "ba", key2, key3, values);
      // No "ba" in the year in use is no asset yet; any other failure would restart the
      // company's asset numbering over keys its asset file holds.
      if (st == 0) {
        CounterRecord::fromRecord(values, CounterReadRecord);
      } else if (st != isam::NotFound) {
        return files.failure(st, OpRead, counter.position);
      }
      CopyCounterValue();
    } else if (counter.value == Carried::Version) {
      CounterWriteRecord.CounterText = QStringLiteral("9.0.0");
    }
    if (!files.put(counter.name, CounterWriteRecord.toRecord(), isam::InsertOrReplace,
                   counter.position ? counter.position : 886))
      return false;
  }
  return files.commit() && files.close();
}

bool copyAccounts(NewYearFiles& files) {
  if (!files.open("pc") || !files.begin()) return false;
  isam::Record values;
  std::string key2, key3;
  int16_t st = VmxBOF(AccountFile, 0);
  while (st == 0 && (st = VmxGet(AccountFile, 0, isam::Next, {}, key2, key3, values)) == 0) {
    if (!AccountRecord::fromRecord(values, AccountReadRecord)) {
      st = isam::Corrupt;
      break;
    }
    CopyAccountRecord();
    if (!files.put(key3, AccountWriteRecord.toRecord(), isam::InsertOnly, 952)) return false;
  }
  if (st != isam::NotFound) return files.failure(st, OpRead, 951);
  return files.commit() && files.close();
}

bool copyBankAccounts(NewYearFiles& files) {
  if (!files.open("cc")) return false;
  OpenBankAccountFile();
  if (IsamStatus != 0) return false;
  bool copied = files.begin();
  isam::Record values;
  std::string key2, key3;
  int16_t st = VmxBOF(BankAccountFile, 1);
  while (copied && st == 0 && (st = VmxGet(BankAccountFile, 1, isam::Next, {}, key2, key3, values)) == 0) {
    if (!BankAccountRecord::fromRecord(values, BankAccountReadRecord)) {
      st = isam::Corrupt;
      break;
    }
    CopyBankAccountRecord();
    BankAccountWriteRecord.Balance = 0;
    BankAccountWriteRecord.ExtraBalance = 0;
    copied = files.put(key3, BankAccountWriteRecord.toRecord(), isam::InsertOnly, 1953);
  }
  if (copied && st != isam::NotFound) copied = files.failure(st, OpRead, 1318);
  CloseBankAccountFile();
  return copied && files.commit() && files.close();
}

bool makeNextYear(const QString& workPath, const QString& nextYear) {
  NewYearFiles files(workPath, nextYear);
  ClearVatBalanceWriteRecord();
  ClearYearStatusWriteRecord();
  if (!writeSingleRecord(files, "ct", YearStatusWriteRecord.toRecord())) return false;
  for (std::string_view prefix : {"pc", "iv", "ia", "ic", "tt", "cc", "cx", "ra", "Kra"})
    if (!files.create(prefix)) return false;
  if (!writeSingleRecord(files, "si", VatBalanceWriteRecord.toRecord())) return false;
  for (std::string_view prefix : {"sd", "sf", "pr"})
    if (!files.create(prefix)) return false;
  return writeCounters(files) && copyAccounts(files) && copyBankAccounts(files);
}

} // namespace

QString NextYearText(const QString& workYear) {
  return QStringLiteral("%1").arg(workYear.toInt() + 1, 4, 10, QLatin1Char('0'));
}

Outcome OpenNextYear(const QString& nextYear) {
  int32_t probe = 0;
  if (VmxOpen(DataFileNameFor(DataPath, nextYear, CompanyCode, "ct").toStdString(), 0, 3, probe,
              DataFilePassword()) == 0) {
    VmxClose(probe);
    return Outcome::refusal(QStringLiteral("Archivi già aperti"), QStringLiteral("Errore")).closing();
  }
  WorkFolder work(DataPath);
  if (!work.isValid()) {
    ReportFileFailure(isam::IoError, OpCreate, "ct", 863);
    return Outcome::failure().closing();
  }
  const bool made = makeNextYear(work.path(), nextYear) &&
                    PublishFiles(work.path(), DataPath, nextYear, CompanyCode, kNextYearFiles);
  return made ? Outcome::finished() : Outcome::failure().closing();
}

} // namespace zenfo
