#include "Aggiornamento/previous_version_copy.h"

#include "archives/archive_file_moves.h"
#include "common/file_replacement.h"
#include "archives/program_file_names.h"
#include "common/file_set.h"
#include "common/records/bank_records.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/journal_records.h"
#include "common/records/table.h"
#include "platform/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <optional>

namespace zenfo {

namespace {

const QString NoPreviousVersion =
    QStringLiteral("Non è stata trovata la versione precedente, l'importazione non può essere effettuata.");
const QString SourceIsTarget = QStringLiteral("La cartella indicata è quella dei dati di questa installazione");
const QString TargetHoldsData =
    QStringLiteral("La cartella dei dati di questa installazione contiene già dei dati: la copia non viene effettuata");
const QString CopyFailed = QStringLiteral(
    "  Non è stato possibile effettuare la copia di alcuni file. Ripetere l'operazione dopo aver riavviato il "
    "computer. Zenfo non deve essere in esecuzione");

Seam<int> failAtFile{0};

Outcome warning(const QString& message) { return Outcome::refusal(message, {}).withoutBeep(); }
Outcome failed(const QString& description) { return warning(description + CopyFailed); }

// Whether `name` ends in ".is" and one more character, the shape of every data file.
bool looksLikeDataFile(const QString& name) {
  const QString suffix = name.right(4);
  return suffix.size() == 4 && suffix.startsWith(QLatin1String(".is"), Qt::CaseInsensitive);
}

// The name a file of the program carries on disk here: keyed files by the engine's rule, the
// activity logs with the year and the company code as the program writes them.
[[nodiscard]] std::optional<QString> arrivingName(const QString& name) {
  if (!looksLikeDataFile(name)) return std::nullopt;
  if (parseProgramFileName(name).kind == ProgramFileKind::None) return std::nullopt;
  return programDiskName(name);
}

QString canonicalFolder(const QString& folder) {
  const QString path = QFileInfo(folder).canonicalFilePath();
  return path.isEmpty() ? QString() : QDir::cleanPath(path) + u'/';
}

bool sameOrInside(const QString& folder, const QString& container) {
  const QString a = canonicalFolder(folder);
  const QString b = canonicalFolder(container);
  return !a.isEmpty() && !b.isEmpty() && a.startsWith(b);
}

template <typename R>
[[nodiscard]] std::optional<bool> holdsRecord(const QString& name, std::string_view prefix) {
  int32_t handle = 0;
  if (const isam::Status status = datafiles::open(name, handle); status != isam::Ok)
    return status == isam::FileMissing ? std::optional<bool>(false) : std::nullopt;
  const Table<R> table(prefix, handle);
  const isam::Status rewound = table.rewind();
  const isam::Status status = rewound == isam::Ok ? table.next().status() : rewound;
  if (datafiles::close(handle) != isam::Ok) return std::nullopt;
  if (status == isam::NotFound) return false;
  if (status == isam::Ok || status == isam::Corrupt) return true;
  return std::nullopt;
}

// The companies the target's companies file lists (a free slot has no name), or nothing when
// the file cannot be read.
[[nodiscard]] std::optional<QStringList> listedCompanies(const QString& dataPath) {
  int32_t handle = 0;
  const isam::Status status = datafiles::open(dataPath + QStringLiteral("dataz"), handle);
  if (status == isam::FileMissing) return QStringList{};
  if (status != isam::Ok) return std::nullopt;
  QStringList codes;
  const Table<CompanyRecord> companies("dataz", handle);
  const isam::Status scanned =
      companies.scan(companies.primary, std::nullopt, std::nullopt, Direction::Forward, [&](const Read<CompanyRecord>& read) {
        if (!read.record().CompanyName.trimmed().isEmpty()) codes << read.key;
        return true;
      });
  if (isam::firstFailure(scanned, datafiles::close(handle)) != isam::Ok) return std::nullopt;
  return codes;
}

// A fresh installation lists its model company alone, with nothing registered in its VAT
// journals or bank movements; anything more is someone's work. Nothing is known when a file
// cannot be read.
[[nodiscard]] std::optional<bool> targetHoldsData(const QString& dataPath) {
  const std::optional<QStringList> listed = listedCompanies(dataPath);
  if (!listed) return std::nullopt;
  if (listed->size() > 1) return true;
  if (listed->isEmpty()) return false;
  const QString model = listed->first();
  QSet<QString> years;
  for (const QString& name : QDir(dataPath).entryList(QDir::Files)) {
    const ProgramFileName file = parseProgramFileName(name);
    if (!file.year.isEmpty() && file.company.compare(model, Qt::CaseInsensitive) == 0) years.insert(file.year);
  }
  for (const QString& year : years) {
    const auto in = [&]<typename R>(std::string_view prefix) {
      return holdsRecord<R>(dataFileNameFor(dataPath, year, model, prefix), prefix);
    };
    for (const std::optional<bool> holds :
         {in.operator()<SalesJournalRecord>("iv"), in.operator()<PurchaseJournalRecord>("ia"),
          in.operator()<ReceiptsJournalRecord>("ic"), in.operator()<BankMovementRecord>("cx")}) {
      if (!holds) return std::nullopt;
      if (*holds) return true;
    }
  }
  return false;
}

constexpr qint64 ChunkSize = 1 << 20;

// Copies `from` to `to` (which must not exist) and reads both back to compare them. The source
// is opened for reading only.
bool copyAndCompare(const QString& from, const QString& to, bool failLikeFullDisk, qint64& done, qint64 total,
                    const PreviousVersionCopy& request, bool& stopped, QString& error) {
  QFile in(from);
  QFile out(to);
  if (!in.open(QIODevice::ReadOnly)) {
    error = in.fileName() + QStringLiteral(": ") + in.errorString();
    return false;
  }
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    error = out.fileName() + QStringLiteral(": ") + out.errorString();
    return false;
  }
  if (failLikeFullDisk) {
    error = out.fileName() + QStringLiteral(": No space left on device");
    return false;
  }
  QByteArray buffer;
  while (!in.atEnd()) {
    buffer = in.read(ChunkSize);
    if (in.error() != QFile::NoError) {
      error = in.fileName() + QStringLiteral(": ") + in.errorString();
      return false;
    }
    if (out.write(buffer) != buffer.size()) {
      error = out.fileName() + QStringLiteral(": ") + out.errorString();
      return false;
    }
    done += buffer.size();
    if (request.progress && !request.progress(done, total)) {
      stopped = true;
      return false;
    }
  }
  if (!out.flush()) {
    error = out.fileName() + QStringLiteral(": ") + out.errorString();
    return false;
  }
  out.close();
  // The copy is read back from the disk, not from what was handed to the write.
  in.seek(0);
  if (!out.open(QIODevice::ReadOnly)) {
    error = out.fileName() + QStringLiteral(": ") + out.errorString();
    return false;
  }
  while (!in.atEnd() || !out.atEnd()) {
    if (in.read(ChunkSize) != out.read(ChunkSize)) {
      error = QStringLiteral("La copia di %1 non è uguale all'originale").arg(from);
      return false;
    }
  }
  return true;
}

QString closingMessage(const PreviousVersionFiles& files) {
  QString message = QStringLiteral("Operazione effettuata");
  if (!files.unknown.isEmpty())
    message += QStringLiteral("\r\nI file seguenti non sono archivi di Zenfo e non sono stati copiati: ") +
               files.unknown.join(QStringLiteral(", "));
  if (!files.yearsNotWorked.isEmpty())
    message += QStringLiteral("\r\n") + leftOutForTheirYear(QStringLiteral("Non sono stati copiati"), files.yearsNotWorked);
  return message;
}

// A folder of its own for this run's set-aside files, beside those of earlier runs.
QString makeAsideFolder(const QString& temp, const QDateTime& now) {
  const QString base = temp + QStringLiteral("Aggiornamento-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString folder = base;
  for (int n = 2; QFileInfo::exists(folder); ++n) folder = base + u'-' + QString::number(n);
  return QDir().mkpath(folder) ? folder + u'/' : QString();
}

} // namespace

void setCopyFailureAtFileForTests(int n) { failAtFile.set(n); }

PreviousVersionFiles previousVersionFiles(const QString& sourceFolder) {
  PreviousVersionFiles out;
  const QDir dir(sourceFolder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    if (info.isSymLink() || !info.isFile()) continue;
    const QString name = info.fileName();
    if (name.compare(QLatin1String("dataz.ISD"), Qt::CaseInsensitive) == 0) out.hasCompaniesFile = true;
    if (const std::optional<QString> arriving = arrivingName(name)) {
      out.found << name;
      out.arriving << *arriving;
    } else if (looksLikeDataFile(name)) {
      (yearNotWorked(name).isEmpty() ? out.unknown : out.yearsNotWorked) << name;
    }
  }
  return out;
}

Outcome CopyPreviousVersion(const PreviousVersionCopy& request) {
  const QString source = QDir(request.sourceFolder).absolutePath() + u'/';
  const QString target = request.dataPath;
  const PreviousVersionFiles files = previousVersionFiles(source);
  if (!files.hasCompaniesFile) return warning(NoPreviousVersion);
  if (sameOrInside(source, target)) return warning(SourceIsTarget);

  // Two names of one file in another letter case would arrive as one: which one is meant
  // cannot be told.
  for (qsizetype i = 0; i < files.arriving.size(); ++i)
    if (files.arriving.indexOf(files.arriving[i]) != i)
      return failed(QStringLiteral("Nella cartella indicata il file %1 compare con più nomi").arg(files.arriving[i]));

  const std::optional<bool> holdsData = targetHoldsData(target);
  if (!holdsData) return failed(QStringLiteral("Gli archivi di questa installazione non possono essere letti."));
  if (*holdsData) return warning(TargetHoldsData);

  const QString temp = target + QStringLiteral("Temp/");
  if (!QDir().mkpath(temp)) return failed(QStringLiteral("Non è possibile creare la cartella %1.").arg(temp));
  // Work folders of the data directory, where the settling finds a swap a kill left half-way.
  const WorkFolder work(target);
  WorkFolder aside(target);
  if (!work.isValid() || !aside.isValid())
    return failed(QStringLiteral("Non è possibile creare una cartella di lavoro in %1.").arg(target));
  const QString workPath = work.path();

  qint64 total = 0;
  for (const QString& name : files.found) total += QFileInfo(source + name).size();
  qint64 done = 0;
  if (request.progress && !request.progress(0, total)) return Outcome::refusal({}, {}).withoutBeep();
  std::vector<FileMove> moves;
  for (qsizetype i = 0; i < files.found.size(); ++i) {
    bool stopped = false;
    QString error;
    const QString copy = workPath + files.arriving[i];
    if (!copyAndCompare(source + files.found[i], copy, failAtFile.get() == i + 1, done, total, request, stopped, error)) {
      // Stopped by the operator: the target is as it was, which is what was asked.
      if (stopped) return Outcome::refusal({}, {}).withoutBeep();
      return failed(error);
    }
    moves.push_back({copy, target + files.arriving[i]});
  }

  // The companies come from the source alone: every file of the target's companies and
  // years goes aside with the files the copy replaces.
  QStringList companyFiles;
  for (const QString& name : QDir(target).entryList(QDir::Files))
    if (!parseProgramFileName(name).company.isEmpty()) companyFiles << target + name;
  const QString kept = makeAsideFolder(temp, request.now);
  if (kept.isEmpty()) return failed(QStringLiteral("Non è possibile creare una cartella in %1.").arg(temp));
  // The copy brings every company's files and the common ones.
  if (!replaceFilesAllOrNothing(moves, aside, {.every = true}, companyFiles)) {
    QDir().rmdir(kept);
    return failed(QStringLiteral("Non è stato possibile mettere i file copiati al posto di quelli esistenti."));
  }
  // The copy is made from here on, whatever becomes of the files it replaced: the box says so, and
  // never asks to do it again (a second copy is refused over the data now in place).
  Outcome finished = Outcome::finished();
  finished.message = closingMessage(files);
  finished.style = 64;
  switch (aside.keepAs(kept)) {
    case Keeping::Kept: break;
    case Keeping::Unconfirmed:
      finished.message += QStringLiteral("\r\nI file sostituiti sono stati spostati in %1, ma il disco non ha "
                                         "confermato lo spostamento: controllare il disco.")
                              .arg(kept);
      finished.style = 48;
      break;
    case Keeping::NotKept:
      QDir().rmdir(kept);
      finished.message += QStringLiteral("\r\nI file sostituiti non hanno potuto essere conservati in %1.").arg(kept);
      finished.style = 48;
      break;
  }
  return finished;
}

} // namespace zenfo
