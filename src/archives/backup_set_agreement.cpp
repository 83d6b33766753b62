#include "archives/backup_set_agreement.h"

#include "archives/program_file_names.h"
#include "common/dates.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/due_date_record.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"


#include <functional>
#include <map>
#include <variant>
#include <vector>

namespace zenfo {

namespace {

// The data files of one company-year open from the work folder, by prefix; closed when it goes.
class YearFiles {
 public:
  YearFiles() = default;
  YearFiles(const YearFiles&) = delete;
  YearFiles& operator=(const YearFiles&) = delete;
  ~YearFiles() {
    for (auto& [prefix, handle] : handles_) datafiles::close(handle);
  }
  void open(const QString& prefix, const QString& logical) {
    int32_t handle = 0;
    if (datafiles::open(logical, handle) == isam::Ok) handles_[prefix] = handle;
  }
  template <class R>
  std::optional<Table<R>> table(const QString& prefix) const {
    const auto found = handles_.find(prefix);
    if (found == handles_.end()) return std::nullopt;
    return Table<R>(prefix.toStdString(), found->second);
  }

 private:
  std::map<QString, int32_t> handles_;
};

QString unreadable(const QString& prefix, int16_t status) {
  return QStringLiteral("l'archivio \"%1\" non può essere letto per intero (stato %2)").arg(prefix).arg(status);
}

// The highest number among the values of `index` (keys and protocols alike: digits with a blank
// or zeros in front); 0 for none. The reason the file cannot be read otherwise.
template <class R>
std::variant<int64_t, QString> highestNumber(const Table<R>& table, const QString& prefix,
                                             typename Table<R>::Index index,
                                             const std::function<QString(const Read<R>&)>& valueOf) {
  int64_t highest = 0;
  // Stepped back from the end, not scanned: a scan takes every record of the range before the
  // first is looked at, and the highest number is among the last few.
  const int16_t status = table.walk(index, Direction::Backward, [&](const Read<R>& read) {
    bool number = false;
    const int64_t value = valueOf(read).trimmed().toLongLong(&number);
    if (!number) return true; // texts sort after numbers: the highest number is further on
    highest = value;
    return false;
  });
  // Past the first entry (NotFound), the index holds no number.
  if (status != isam::Ok && status != isam::NotFound) return unreadable(prefix, status);
  return highest;
}

template <class R>
std::variant<int64_t, QString> highestKey(const YearFiles& files, const QString& prefix) {
  const std::optional<Table<R>> table = files.table<R>(prefix);
  if (!table) return int64_t(0);
  return highestNumber<R>(*table, prefix, Table<R>::primary, [](const Read<R>& read) { return read.key; });
}

// The counters' comparisons: the counter, the files it numbers, and what their highest value is.
struct CounterCheck {
  const char* counter;
  QString prefix;
  std::function<std::variant<int64_t, QString>(const YearFiles&)> highest;
  QString what;
};

std::optional<QString> counterBehind(const YearFiles& files, const QString& year) {
  const std::optional<Table<CounterRecord>> counters = files.table<CounterRecord>(QStringLiteral("pr"));
  if (!counters) return std::nullopt;
  const QString registration = QStringLiteral("c'è già la registrazione numero");
  const std::vector<CounterCheck> checks{
      {"iv", QStringLiteral("iv"), [](const YearFiles& f) { return highestKey<SalesJournalRecord>(f, QStringLiteral("iv")); }, registration},
      {"iv", QStringLiteral("ia"), [](const YearFiles& f) { return highestKey<PurchaseJournalRecord>(f, QStringLiteral("ia")); }, registration},
      {"iv", QStringLiteral("ic"), [](const YearFiles& f) { return highestKey<ReceiptsJournalRecord>(f, QStringLiteral("ic")); }, registration},
      {"dati", QStringLiteral("tt"), [](const YearFiles& f) { return highestKey<EntryLineRecord>(f, QStringLiteral("tt")); }, registration},
      {"scaclird", QStringLiteral("sd"), [](const YearFiles& f) { return highestKey<DueDateRecord>(f, QStringLiteral("sd")); },
       QStringLiteral("c'è già la scadenza numero")},
      {"scafornrd", QStringLiteral("sf"), [](const YearFiles& f) { return highestKey<DueDateRecord>(f, QStringLiteral("sf")); },
       QStringLiteral("c'è già la scadenza numero")},
      {"prot1", QStringLiteral("ia"),
       [](const YearFiles& f) -> std::variant<int64_t, QString> {
         const std::optional<Table<PurchaseJournalRecord>> purchases = f.table<PurchaseJournalRecord>(QStringLiteral("ia"));
         if (!purchases) return int64_t(0);
         return highestNumber<PurchaseJournalRecord>(
             *purchases, QStringLiteral("ia"), Table<PurchaseJournalRecord>::on<&PurchaseJournalRecord::ProtocolNumber>,
             [](const Read<PurchaseJournalRecord>& line) {
               // The cost postings carry no protocol of their own.
               return line.record().ProtocolNumber.isEmpty() ? QStringLiteral("-") : line.record().ProtocolNumber;
             });
       },
       QStringLiteral("c'è già il protocollo")},
  };
  for (const CounterCheck& check : checks) {
    const std::variant<int64_t, QString> highest = check.highest(files);
    if (const QString* reason = std::get_if<QString>(&highest)) return *reason;
    const Read<CounterRecord> read = counters->find(check.counter);
    if (!read && read.status != isam::NotFound) return unreadable(QStringLiteral("pr"), read.status);
    const int64_t value = read ? read.record().CounterValue : 0;
    if (value >= std::get<int64_t>(highest)) continue;
    return QStringLiteral("il progressivo %1 dell'anno %2 vale %3, ma nell'archivio \"%4\" %5 %6")
        .arg(QString::fromLatin1(check.counter), year)
        .arg(value)
        .arg(check.prefix, check.what)
        .arg(std::get<int64_t>(highest));
  }
  return std::nullopt;
}

} // namespace

std::optional<SetDisagreement> firstSetDisagreement(const QStringList& diskNames, const QString& folder) {
  // The extracted data files by company-year, each once by its logical name.
  std::map<std::pair<QString, QString>, std::map<QString, QString>> years;
  for (const QString& name : diskNames) {
    const ProgramFileName file = parseProgramFileName(name);
    if (file.kind != ProgramFileKind::KeyedFile || file.year.isEmpty()) continue;
    years[{file.year, file.company}][file.prefix.toLower()] = name.left(name.size() - 4);
  }
  for (const auto& [yearCompany, prefixes] : years) {
    const QString& year = yearCompany.first;
    YearFiles files;
    for (const auto& [prefix, base] : prefixes) files.open(prefix, folder + base);
    auto disagreement = [&](const QString& prefix, const QString& reason) {
      return SetDisagreement{prefixes.at(prefix) + QStringLiteral(".ISD"), reason};
    };
    if (const std::optional<QString> behind = counterBehind(files, year)) return disagreement(QStringLiteral("pr"), *behind);
  }
  return std::nullopt;
}

} // namespace zenfo
