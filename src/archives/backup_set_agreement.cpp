#include "archives/backup_set_agreement.h"

#include "archives/program_file_names.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/due_date_record.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"

#include <QFileInfo>

#include <functional>
#include <map>
#include <variant>
#include <vector>

namespace zenfo {

namespace {

// One data file of the set: its logical name and whether the restore leaves it in place.
struct SetFile {
  QString logical;
  bool kept = false;
};

// What does not agree: the prefix of the file to name, and why; for a file that could not be read
// through, the status it was read with.
struct Finding {
  QString prefix;
  QString reason;
  isam::Status status = isam::Ok;
};

Finding unreadable(const QString& prefix, isam::Status status) {
  return {prefix, QStringLiteral("l'archivio \"%1\" non può essere letto per intero (stato %2)").arg(prefix).arg(status.code()),
          status};
}

// The data files of one company-year open, by prefix; closed when it goes.
class YearFiles {
 public:
  YearFiles() = default;
  YearFiles(const YearFiles&) = delete;
  YearFiles& operator=(const YearFiles&) = delete;
  ~YearFiles() {
    for (auto& [prefix, handle] : handles_) datafiles::closeWhenFree(handle);
  }
  // Opens every file of `files`; the first that does not open is a finding.
  [[nodiscard]] std::optional<Finding> open(const std::map<QString, SetFile>& files) {
    for (const auto& [prefix, file] : files) {
      int32_t handle = 0;
      if (const isam::Status status = datafiles::open(file.logical, handle); status != isam::Ok) return unreadable(prefix, status);
      handles_[prefix] = handle;
    }
    return std::nullopt;
  }
  template <class R>
  [[nodiscard]] std::optional<Table<R>> table(const QString& prefix) const {
    const auto found = handles_.find(prefix);
    if (found == handles_.end()) return std::nullopt;
    return Table<R>(prefix.toStdString(), found->second);
  }

 private:
  std::map<QString, int32_t> handles_;
};

// The highest key among the records of `prefix` (digits with a blank or zeros in front); none
// when no key is a number or there is no such file. The finding when the file cannot be read.
using Highest = std::optional<int64_t>;
template <class R>
std::variant<Highest, Finding> highestKey(const YearFiles& files, const QString& prefix) {
  const std::optional<Table<R>> table = files.table<R>(prefix);
  if (!table) return Highest();
  Highest highest;
  // Stepped back from the end, not scanned: a scan takes every record of the range before the
  // first is looked at, and the highest number is among the last few.
  const isam::Status status = table->walk(Table<R>::primary, Direction::Backward, [&](const Read<R>& read) {
    bool number = false;
    const int64_t value = read.key.trimmed().toLongLong(&number);
    if (!number) return true; // texts sort after numbers: the highest number is further on
    highest = value;
    return false;
  });
  // Past the first entry (NotFound), the index holds no number.
  if (status != isam::Ok && status != isam::NotFound) return unreadable(prefix, status);
  return highest;
}

// A record counter of "pr" and a file whose keys it numbers.
struct CounterCheck {
  const char* counter;
  QString prefix;
  std::function<std::variant<Highest, Finding>(const YearFiles&)> highest;
  QString what;    // "c'è già la registrazione numero"
  QString noneYet; // "non ha registrazioni"
};

// Where a file of the set comes from, for the operator: nothing for the archive's own.
QString keptNote(bool kept) { return kept ? QStringLiteral(" che resta nella cartella dei dati") : QString(); }

[[nodiscard]]
std::optional<Finding> counterBehind(const YearFiles& files, const std::map<QString, SetFile>& set, const QString& year) {
  const QString countersPrefix = QStringLiteral("pr");
  const std::optional<Table<CounterRecord>> counters = files.table<CounterRecord>(countersPrefix);
  if (!counters) return std::nullopt;
  const QString registration = QStringLiteral("c'è già la registrazione numero");
  const QString noRegistration = QStringLiteral("non ha registrazioni");
  const QString dueDate = QStringLiteral("c'è già la scadenza numero");
  const QString noDueDate = QStringLiteral("non ha scadenze");
  const std::vector<CounterCheck> checks{
      {"iv", QStringLiteral("iv"), [](const YearFiles& f) { return highestKey<SalesJournalRecord>(f, QStringLiteral("iv")); }, registration, noRegistration},
      {"iv", QStringLiteral("ia"), [](const YearFiles& f) { return highestKey<PurchaseJournalRecord>(f, QStringLiteral("ia")); }, registration, noRegistration},
      {"iv", QStringLiteral("ic"), [](const YearFiles& f) { return highestKey<ReceiptsJournalRecord>(f, QStringLiteral("ic")); }, registration, noRegistration},
      {"dati", QStringLiteral("tt"), [](const YearFiles& f) { return highestKey<EntryLineRecord>(f, QStringLiteral("tt")); }, registration, noRegistration},
      {"scaclird", QStringLiteral("sd"), [](const YearFiles& f) { return highestKey<DueDateRecord>(f, QStringLiteral("sd")); }, dueDate, noDueDate},
      {"scafornrd", QStringLiteral("sf"), [](const YearFiles& f) { return highestKey<DueDateRecord>(f, QStringLiteral("sf")); }, dueDate, noDueDate},
  };
  const bool countersKept = set.at(countersPrefix).kept;
  const QString countersWhere = countersKept ? QStringLiteral(",%1,").arg(keptNote(true)) : QString();
  for (const CounterCheck& check : checks) {
    const std::variant<Highest, Finding> found = check.highest(files);
    if (const Finding* finding = std::get_if<Finding>(&found)) return *finding;
    const Highest highest = std::get<Highest>(found);
    const Read<CounterRecord> read = counters->find(check.counter);
    if (!read && read.status() != isam::NotFound) return unreadable(countersPrefix, read.status());
    const int64_t value = read ? read.record().CounterValue : 0;
    if (value >= highest.value_or(0)) continue;
    const QString behind = QStringLiteral("il progressivo %1 dell'anno %2%3 vale %4")
                               .arg(QString::fromLatin1(check.counter), year, countersWhere)
                               .arg(value);
    // A file the counter numbers may be missing from the set altogether, or hold no numbered
    // record: only a counter below zero is behind it then, which no state of the program holds.
    const auto numbered = set.find(check.prefix);
    if (numbered == set.end()) return Finding{countersPrefix, behind + QStringLiteral(", meno di zero")};
    const QString numberedFile = QStringLiteral("l'archivio \"%1\"%2").arg(check.prefix, keptNote(numbered->second.kept));
    // The archive's file is the one named: the counters, unless they are the ones left in place.
    const QString named = countersKept ? check.prefix : countersPrefix;
    if (!highest) return Finding{named, behind + QStringLiteral(", meno di zero, e %1 %2").arg(numberedFile, check.noneYet)};
    return Finding{named, behind + QStringLiteral(", ma nel%1 %2 %3").arg(numberedFile, check.what).arg(*highest)};
  }
  return std::nullopt;
}

// The files the checks read: the counters and the files they number.
bool isChecked(const QString& prefix) {
  static const QStringList checked{QStringLiteral("pr"), QStringLiteral("iv"), QStringLiteral("ia"), QStringLiteral("ic"),
                                   QStringLiteral("tt"), QStringLiteral("sd"), QStringLiteral("sf")};
  return checked.contains(prefix);
}

} // namespace

std::optional<SetDisagreement> firstSetDisagreement(const QStringList& diskNames, const QString& folder,
                                                    const QString& keptFolder) {
  // The data files the checks read of each company-year of the archive, each once by its prefix:
  // the extracted ones, then those of the same company-year the restore leaves in place.
  std::map<std::pair<QString, QString>, std::map<QString, SetFile>> years;
  std::map<std::pair<QString, QString>, std::map<QString, QString>> entries; // the disk names to name
  for (const QString& name : diskNames) {
    const ProgramFileName file = parseProgramFileName(name);
    if (file.kind != ProgramFileKind::KeyedFile || file.year.isEmpty() || !isChecked(file.prefix.toLower())) continue;
    const std::pair<QString, QString> yearCompany{file.year, file.company.toUpper()};
    const QString base = name.left(name.size() - 4);
    years[yearCompany][file.prefix.toLower()] = {folder + base, false};
    entries[yearCompany][file.prefix.toLower()] = base + QStringLiteral(".ISD");
  }
  for (auto& [yearCompany, set] : years) {
    for (const QString& path : companyYearFiles(keptFolder, yearCompany.first, yearCompany.second)) {
      const QString name = QFileInfo(path).fileName();
      const ProgramFileName file = parseProgramFileName(name);
      // A map or journal without its database holds no records.
      if (file.kind != ProgramFileKind::KeyedFile || file.year.isEmpty() || !name.endsWith(QLatin1String(".ISD"))) continue;
      const QString prefix = file.prefix.toLower();
      if (!isChecked(prefix) || set.contains(prefix)) continue;
      set[prefix] = {path.left(path.size() - 4), true};
      entries[yearCompany][prefix] = name;
    }
  }
  for (const auto& [yearCompany, set] : years) {
    YearFiles files;
    std::optional<Finding> finding = files.open(set);
    if (!finding) finding = counterBehind(files, set, yearCompany.first);
    if (!finding) continue;
    const auto file = set.find(finding->prefix);
    const bool extracted = file != set.end() && !file->second.kept;
    return SetDisagreement{entries[yearCompany][finding->prefix], finding->reason,
                           extracted ? finding->status : isam::Status(isam::Ok)};
  }
  return std::nullopt;
}

} // namespace zenfo
