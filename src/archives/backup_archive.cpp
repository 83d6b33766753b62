#include "archives/backup_archive.h"

#include "archives/archive_file_moves.h"
#include "archives/backup_entry_limits.h"
#include "archives/backup_set_agreement.h"
#include "archives/backup_year_sets.h"
#include "common/file_replacement.h"
#include "common/whole_file.h"
#include "archives/program_file_names.h"
#include "archives/restore_checks.h"
#include "common/records/data_files.h"
#include "common/records/file_table.h"
#include "isam/isam.h"
#include "platform/seam.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace zenfo {

namespace {

Seam<int> writeFault;

struct WriteState {
  const BackupProgress* progress = nullptr;
  int lastShown = -1;
};

void showProgress(zip_t*, double done, void* data) {
  auto* state = static_cast<WriteState*>(data);
  const int percent = int(done * 100.0);
  if (percent == state->lastShown || !*state->progress) return;
  state->lastShown = percent;
  (*state->progress)(percent);
}

// Past the first half the fault cuts the write short, so the partial archive is really written.
int cancelOnFault(zip_t*, void* data) {
  auto* state = static_cast<WriteState*>(data);
  return writeFault.get() != 0 && state->lastShown >= 50 ? 1 : 0;
}

QString toQt(const char* text) { return QString::fromUtf8(text); }

} // namespace

void setBackupWriteFaultForTests(int error) { writeFault.set(error); }

namespace {

// The system's error number of a write libzip gave up on: its own, or the fault a test set.
int writeFailureOf(zip_t* archive) {
  zip_error_t* error = zip_get_error(archive);
  if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
    return zip_error_code_system(error);
  if (zip_error_code_zip(error) == ZIP_ER_MEMORY) return ENOMEM;
  if (zip_error_code_zip(error) == ZIP_ER_CANCELLED && writeFault.get() != 0) return writeFault.get();
  return EIO;
}

// The staged archive goes, with the folders its staging made, unless it took the archive's place.
struct StagedArchive {
  QString path;
  StagedTarget staged;
  int fd = -1;
  ~StagedArchive() {
    if (fd >= 0) ::close(fd);
    if (!staged.name.isEmpty()) dropStagedFile(staged, path);
  }
};

// The archive written straight into its staged file, through the descriptor that holds the
// file's lock until it takes its name. libzip's own file writer would write a file of its own
// beside it and rename it over the staged one, which would then stand unlocked, and a sweep of
// another save into that folder could take the finished archive before it is placed.
struct StagedSink {
  int fd = -1;
  QByteArray name;
  zip_error_t error{};
  zip_uint64_t readAt = 0;
  zip_uint64_t writeAt = 0;
  zip_uint64_t size = 0;

  zip_int64_t fail(int zipError, int systemError) {
    zip_error_set(&error, zipError, systemError);
    return -1;
  }
  // Moves `at`, the place of reading or of writing, as libzip's seek arguments say.
  zip_int64_t seek(zip_uint64_t& at, void* data, zip_uint64_t length) {
    const zip_int64_t to = zip_source_seek_compute_offset(at, size, data, length, &error);
    if (to < 0) return -1;
    at = zip_uint64_t(to);
    return 0;
  }
};

zip_int64_t stagedSinkCommand(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* sink = static_cast<StagedSink*>(state);
  switch (command) {
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
    // A new archive: libzip reads nothing of what the file held.
    case ZIP_SOURCE_STAT: return sink->fail(ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_OPEN: sink->readAt = 0; return 0;
    case ZIP_SOURCE_READ: {
      const ssize_t read = ::pread(sink->fd, data, length, off_t(sink->readAt));
      if (read < 0) return sink->fail(ZIP_ER_READ, errno);
      sink->readAt += zip_uint64_t(read);
      return read;
    }
    case ZIP_SOURCE_SEEK: return sink->seek(sink->readAt, data, length);
    case ZIP_SOURCE_TELL: return zip_int64_t(sink->readAt);
    case ZIP_SOURCE_BEGIN_WRITE:
      if (::ftruncate(sink->fd, 0) != 0) return sink->fail(ZIP_ER_WRITE, errno);
      sink->writeAt = sink->size = 0;
      return 0;
    case ZIP_SOURCE_WRITE: {
      const auto* bytes = static_cast<const char*>(data);
      zip_uint64_t done = 0;
      while (done < length) {
        const ssize_t written = ::pwrite(sink->fd, bytes + done, length - done, off_t(sink->writeAt + done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return sink->fail(ZIP_ER_WRITE, written < 0 ? errno : ENOSPC);
        done += zip_uint64_t(written);
      }
      sink->writeAt += done;
      sink->size = std::max(sink->size, sink->writeAt);
      return zip_int64_t(done);
    }
    case ZIP_SOURCE_SEEK_WRITE: return sink->seek(sink->writeAt, data, length);
    case ZIP_SOURCE_TELL_WRITE: return zip_int64_t(sink->writeAt);
    // Synced when it takes its name.
    case ZIP_SOURCE_COMMIT_WRITE: return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE: return 0;
    // An archive of nothing is no archive: the staged file goes, as libzip's own writer removes it.
    case ZIP_SOURCE_REMOVE:
      if (::unlink(sink->name.constData()) != 0) return sink->fail(ZIP_ER_REMOVE, errno);
      return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&sink->error, data, length);
    default: return sink->fail(ZIP_ER_OPNOTSUPP, 0);
  }
}

} // namespace

int writeBackupArchive(const QString& zipPath, const QStringList& files, const BackupProgress& progress,
                       QString* failedFile, QString* told) {
  const QFileInfo target(zipPath);
  QString failure;
  const auto tell = [&](int result) {
    if (told) *told = failure;
    return result;
  };
  // The archive is staged beside the target, as every file the program writes for the operator,
  // so the last step is a rename on one file system that replaces the old archive in one go.
  StagedArchive staged;
  staged.path = target.absoluteFilePath();
  staged.fd = stageFileFor(staged.path, staged.staged, failure);
  if (staged.fd < 0) return tell(BackupCannotCreate);
  const QByteArray stagedName = QFile::encodeName(staged.staged.name);

  StagedSink sink{.fd = staged.fd, .name = stagedName};
  zip_error_init(&sink.error);
  const std::unique_ptr<zip_error_t, void (*)(zip_error_t*)> sinkError(&sink.error, zip_error_fini);
  zip_error_t opening;
  zip_error_init(&opening);
  zip_source_t* into = zip_source_function_create(stagedSinkCommand, &sink, &opening);
  zip_t* archive = into ? zip_open_from_source(into, ZIP_CREATE | ZIP_TRUNCATE, &opening) : nullptr;
  if (!archive) {
    if (into) zip_source_free(into);
    const int error = zip_error_code_zip(&opening);
    zip_error_fini(&opening);
    failure = fileWriteFailure(target.absoluteFilePath(), error == ZIP_ER_MEMORY ? ENOMEM : EIO);
    return tell(BackupCannotCreate);
  }
  zip_error_fini(&opening);
  for (const QString& file : files) {
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
    const QByteArray entry = QFileInfo(file).fileName().toUtf8();
    const zip_int64_t added = source ? zip_file_add(archive, entry.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    // Deflate at zlib's usual level, as a plain zip does: libzip's own default is the best
    // level, which costs three times the time for an archive a few hundredths smaller.
    if (added < 0 || zip_set_file_compression(archive, zip_uint64_t(added), ZIP_CM_DEFLATE, 6) != 0) {
      if (source && added < 0) zip_source_free(source);
      zip_discard(archive);
      if (failedFile) *failedFile = file;
      return tell(BackupCannotAdd);
    }
  }
  WriteState state{&progress, -1};
  zip_register_progress_callback_with_state(archive, 0.01, showProgress, nullptr, &state);
  zip_register_cancel_callback_with_state(archive, cancelOnFault, nullptr, &state);
  if (zip_close(archive) != 0) {
    failure = fileWriteFailure(target.absoluteFilePath(), writeFailureOf(archive));
    zip_discard(archive);
    return tell(BackupCannotWrite);
  }
  QFile::setPermissions(staged.staged.name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::WriteGroup | QFile::ReadOther);
  // The archive is a backup only once it is on the disk under its name; placing it removes the
  // staged file whatever the outcome.
  const bool placed = placeStagedFile(std::exchange(staged.staged, StagedTarget()), staged.path, failure);
  if (!placed) return tell(BackupCannotReplace);
  if (told) *told = failure; // the notice, when the disk did not confirm the archive
  if (progress) progress(100);
  return BackupDone;
}

namespace {

using namespace restoring;

Seam<qint64> freeSpaceForTests{-1};

// Room kept free beyond the declared sizes: the engine's journals and what others write meanwhile.
constexpr qint64 FreeSpaceMargin = qint64(32) << 20;

bool holdsDataFile(const std::vector<Entry>& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const Entry& entry) {
    return parseProgramFileName(entry.name).kind == ProgramFileKind::KeyedFile;
  });
}

bool isJournal(const QString& name) {
  return parseProgramFileName(name).kind == ProgramFileKind::KeyedFile && name.endsWith(QLatin1String(".ISF"), Qt::CaseInsensitive);
}

bool hasControlCharacter(const QString& name) {
  return std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// A plain file as the archive's attributes say; an archive that says nothing holds plain files.
bool isPlainFile(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  if (system == ZIP_OPSYS_UNIX) {
    const zip_uint32_t type = (attributes >> 16) & S_IFMT;
    return type == 0 || type == S_IFREG;
  }
  constexpr zip_uint32_t DosFolder = 0x10;
  return system != ZIP_OPSYS_DOS || (attributes & DosFolder) == 0;
}

// The first `count` bytes of an entry, inflated from it without writing anything.
QByteArray firstBytes(zip_t* archive, zip_uint64_t index, qsizetype count) {
  QByteArray out(count, '\0');
  zip_file_t* in = zip_fopen_index(archive, index, 0);
  if (!in) return QByteArray();
  const zip_int64_t got = zip_fread(in, out.data(), zip_uint64_t(count));
  zip_fclose(in);
  out.resize(got > 0 ? qsizetype(got) : 0);
  return out;
}

EntryRefusal refusalOf(zip_t* archive, zip_uint64_t index, const QString& name, const QSet<QString>& seen) {
  // A NUL inside a stored name reaches us as a blank (libzip's doing), which no data file's name
  // holds.
  if (hasControlCharacter(name)) return EntryRefusal::ControlCharacter;
  const bool bare = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':');
  if (!bare) return EntryRefusal::FolderPart;
  if (!isAscii(name)) return EntryRefusal::NotAscii;
  if (!yearNotWorked(name).isEmpty()) return EntryRefusal::YearNotWorked;
  if (parseProgramFileName(name).kind == ProgramFileKind::None) return EntryRefusal::NotProgramFile;
  if (seen.contains(programDiskName(name).toLower())) return EntryRefusal::Repeated;
  if (!isPlainFile(archive, index)) return EntryRefusal::NotPlainFile;
  return EntryRefusal::None;
}

// The company-years and companies whose data files the archive holds or the data folder has:
// all that a file of the data folder can belong to once the archive is restored.
struct DataFileOwners {
  QSet<QString> companyYears; // "<year><COMPANY>"
  QSet<QString> companies;    // "<COMPANY>"
};

// An entry by its name and the size it declares.
struct DeclaredEntry {
  QString name;
  quint64 size = 0;
};

// The company-years of the archive's entries that can be data files and of the files in place.
YearSets yearSetsOf(const std::vector<DeclaredEntry>& archiveEntries, const QString& dataPath) {
  QStringList dataFiles;
  for (const DeclaredEntry& entry : archiveEntries)
    if (canBeDataFile(entry.name, entry.size)) dataFiles << entry.name;
  QStringList inPlace;
  for (const QString& path : dataDirectoryFiles(dataPath)) inPlace << QFileInfo(path).fileName();
  return YearSets(dataFiles, inPlace);
}

// Of the archive, only the entries that can be data files make owners, and of company-years only
// whole ones the restore may keep: names alone cost nothing to make up, and an archive of
// thousands of entries named as data files of as many years would otherwise raise the bound of
// entries with each of them. A company-year the archive makes whole counts only for a company the
// folder's companies file lists, unless the archive brings a companies file (which may list it)
// or there is none to go by. False, with `outcome` saying why, when the folder's companies file
// cannot be read.
bool dataFileOwners(const std::vector<DeclaredEntry>& archiveEntries, const QString& dataPath, DataFileOwners& out,
                    RestoreOutcome& outcome) {
  const YearSets sets = yearSetsOf(archiveEntries, dataPath);
  std::optional<QSet<QString>> listed;
  const bool bringsCompanies = std::any_of(archiveEntries.begin(), archiveEntries.end(), [](const DeclaredEntry& entry) {
    return sameNameInAscii(entry.name, QStringLiteral("dataz.ISD"));
  });
  if (!bringsCompanies) {
    QSet<QString> codes;
    const isam::Status status = listedCompanies(dataPath + QStringLiteral("dataz"), codes);
    if (status != isam::Ok && status != isam::FileMissing) {
      outcome = {RestoreCompaniesUnreadable, dataPath + QStringLiteral("dataz.ISD"), EntryRefusal::None,
                 QString::number(status.code())};
      return false;
    }
    if (status == isam::Ok) listed = codes;
  }
  const auto add = [&](const QString& name) {
    const ProgramFileName file = parseProgramFileName(name);
    if (file.kind != ProgramFileKind::KeyedFile || file.company.isEmpty()) return;
    const QString company = file.company.toUpper();
    const QString companyYear = companyYearOfFile(name);
    if (!file.year.isEmpty() &&
        (!sets.isWhole(companyYear) || (listed && !listed->contains(company) && !sets.isWholeInPlace(companyYear))))
      return;
    out.companies.insert(company);
    if (!file.year.isEmpty()) out.companyYears.insert(companyYear);
  };
  for (const DeclaredEntry& entry : archiveEntries)
    if (canBeDataFile(entry.name, entry.size)) add(entry.name);
  for (const QString& path : dataDirectoryFiles(dataPath)) add(QFileInfo(path).fileName());
  return true;
}

// Whether `count` entries, of these names, are no more than the installation can hold files once
// the archive is restored: every file of each company-year and company whose data files come with
// the archive or are in place, and the common files. Every code of two letters in every year of
// four digits would allow some three hundred million (676 codes, 10,000 years, 47 files a year):
// no bound at all on an archive of a few MB of empty activity logs, each of which takes its
// company's code. Only the data files of a company-year make it one the restore keeps files for,
// so they are the measure, and the directory alone settles it: an archive of thousands of entries is
// turned away before any of them is judged.
bool withinInstallation(qint64 count, const DataFileOwners& owners) {
  return count <= mostProgramFiles(owners.companyYears.size(), owners.companies.size());
}

// An activity log or backup date is restored only for a whole company-year (or, a log, for no
// company at all); one of a year of no data files at all, in the archive or in place, would only
// make its company's code count as taken, and travel with every later backup of the folder. Passed
// over once checked, it takes neither room nor extraction. (One of a year that is there but not
// whole is refused with the year's files.)
void passOverFilesOfNoYear(std::vector<Entry>& entries, const QSet<QString>& companyYears) {
  std::erase_if(entries, [&](const Entry& entry) {
    const ProgramFileName file = parseProgramFileName(entry.name);
    return file.kind == ProgramFileKind::TextFile && !file.year.isEmpty() &&
           !companyYears.contains(companyYearOfFile(entry.name));
  });
}

// Whether the entry belongs to a company-year that is not whole once restored: its data files,
// and its text files when the year has data files (a log of a year of none is passed over).
bool ofPartYear(const QString& name, const YearSets& sets) {
  const QString companyYear = companyYearOfFile(name);
  if (companyYear.isEmpty() || sets.isWhole(companyYear)) return false;
  return parseProgramFileName(name).kind == ProgramFileKind::KeyedFile || sets.hasDataFiles(companyYear);
}

// The archive must hold no more entries than the installation can hold files once it is restored
// (`dataPath`); every entry must name one of the program's files by its bare name, each disk file
// once, be a plain file and declare a size that a file of its kind can have, packed no tighter
// than such a file packs, and belong to no company-year that is not whole once restored; and one
// of them at least must be a data file. The entries it passes over are left out of `entries`.
bool checkEntries(zip_t* archive, const QString& dataPath, std::vector<Entry>& entries, RestoreOutcome& outcome) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<DeclaredEntry> declared;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) == 0 && (stat.valid & ZIP_STAT_NAME))
      declared.push_back({toQt(stat.name), (stat.valid & ZIP_STAT_SIZE) ? quint64(stat.size) : 0});
  }
  const YearSets sets = yearSetsOf(declared, dataPath);
  DataFileOwners owners;
  if (!dataFileOwners(declared, dataPath, owners, outcome)) return false;
  if (!withinInstallation(count, owners)) {
    outcome = {RestoreTooManyEntries, {}};
    return false;
  }
  QSet<QString> seen;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* guessed = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    // A name not marked as UTF-8 is read as the old DOS code page, in which control characters
    // stand for pictures: they are judged as stored.
    const char* stored = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    const bool controlStored = stored && std::any_of(stored, stored + std::strlen(stored), [](char c) {
                                 return (c >= 0 && c < 0x20) || c == 0x7F;
                               });
    const QString name = controlStored ? toQt(stored) : guessed ? toQt(guessed) : QString();
    const EntryRefusal refusal = refusalOf(archive, zip_uint64_t(i), name, seen);
    if (refusal != EntryRefusal::None) {
      outcome = {RestoreRefusedEntry, name, refusal};
      return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_COMP_SIZE)) {
      outcome = {RestoreCannotExtract, name};
      return false;
    }
    // A backup holds files at rest, whose journals are empty. A journal holding something would
    // be played back into its file at the first opening, and what it names obeyed.
    if (stat.size > 0 && isJournal(name)) {
      outcome = {RestoreRefusedEntry, name, EntryRefusal::JournalNotEmpty};
      return false;
    }
    if (stat.size > zip_uint64_t(largestProgramFile(name))) {
      outcome = {RestoreRefusedEntry, name, EntryRefusal::TooLarge};
      return false;
    }
    // A database shorter than a page, or not of whole pages, is none: refused before anything of
    // it is written.
    if (name.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive) && !canBeDataFile(name, stat.size)) {
      outcome = {RestoreRefusedEntry, name, EntryRefusal::NotADataFile};
      return false;
    }
    const QByteArray header = packingNeedsHeader(name, stat.size) ? firstBytes(archive, zip_uint64_t(i), 100) : QByteArray();
    switch (packingOf(name, stat.size, stat.comp_size, header)) {
      case Packing::Plausible: break;
      case Packing::NotADataFile: outcome = {RestoreRefusedEntry, name, EntryRefusal::NotADataFile}; return false;
      case Packing::Bomb: outcome = {RestoreRefusedEntry, name, EntryRefusal::TooCompressed}; return false;
    }
    if (ofPartYear(name, sets)) {
      outcome = {RestoreNotWholeYear, name, EntryRefusal::None, sets.missingFile(companyYearOfFile(name))};
      return false;
    }
    const QString diskName = programDiskName(name);
    seen.insert(diskName.toLower());
    entries.push_back({zip_uint64_t(i), name, diskName, stat.size, stat.comp_size});
  }
  if (!holdsDataFile(entries)) {
    outcome = {RestoreNoDataFiles, {}};
    return false;
  }
  passOverFilesOfNoYear(entries, owners.companyYears);
  return true;
}

qint64 freeSpaceOf(const QString& dataPath) {
  if (freeSpaceForTests.get() >= 0) return freeSpaceForTests.get();
  return QStorageInfo(dataPath).bytesAvailable();
}

// The declared sizes, with the margin, within the free space of the data folder.
bool fitsFreeSpace(const std::vector<Entry>& entries, const QString& dataPath) {
  constexpr zip_uint64_t Beyond = zip_uint64_t(1) << 62;
  zip_uint64_t total = 0;
  for (const Entry& entry : entries) {
    if (entry.size >= Beyond || total >= Beyond) return false;
    total += entry.size;
  }
  const zip_uint64_t needed = total + total / 8 + zip_uint64_t(FreeSpaceMargin);
  const qint64 available = freeSpaceOf(dataPath);
  return available >= 0 && needed <= zip_uint64_t(available);
}

std::atomic<qint64> bytesExtracted{0};

// Writes the entry into `folder`: Done only when it was read through whole (readThrough) and, a
// data file, `judged` said Done (judgeDataFile) before any of it was written.
Extraction extract(zip_t* archive, const Entry& entry, const QString& folder, const BackupProgress& progress,
                   const std::function<Extraction()>& judged) {
  if (isDataFileEntry(entry))
    if (const Extraction judging = judged(); judging != Extraction::Done) return judging;
  QFile out(folder + entry.diskName);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return Extraction::Failed;
  bool written = true;
  const Extraction read = readThrough(archive, entry, [&](const char* bytes, zip_int64_t size, zip_uint64_t sofar) {
    written = out.write(bytes, size) == size;
    if (written) bytesExtracted += size;
    if (progress && entry.size > 0) progress(int(std::min(sofar, entry.size) * 100 / entry.size));
    return written;
  });
  if (read == Extraction::NotDataFile || !written) return Extraction::Failed;
  if (read != Extraction::Done || !out.flush()) return Extraction::Failed;
  // The disk starts taking the file now, while the next ones are judged and checked, so that the
  // swap's sync of each (which alone makes it durable) waits for little. A file system that does
  // not take the hint leaves all the writing to that sync; a disk that answers it with a write
  // error has lost bytes of the file, as that sync would find.
  if (::sync_file_range(out.handle(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0 && (errno == EIO || errno == ENOSPC))
    return Extraction::Failed;
  return Extraction::Done;
}

quint32 littleEndian(const QByteArray& bytes, qsizetype at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | quint8(bytes[at + i]);
  return value;
}

// The names and declared sizes of the archive's central directory, read straight from its bytes
// through its end record; nothing when they cannot be read so (no end record, a directory out of reach or larger
// than any backup's). The zip library reads the directory too, and it alone judges the archive:
// these names only let a restore say more, or sooner, than it could.
[[nodiscard]] std::optional<std::vector<DeclaredEntry>> directoryEntries(const QString& zipPath) {
  QFile file(zipPath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  constexpr qint64 EndRecordReach = 65535 + 22;
  const qint64 tailStart = std::max<qint64>(0, file.size() - EndRecordReach);
  file.seek(tailStart);
  const QByteArray tail = file.read(EndRecordReach);
  const qsizetype end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (end < 0 || end + 22 > tail.size()) return std::nullopt;
  const quint32 directorySize = littleEndian(tail, end + 12, 4);
  const quint32 directoryStart = littleEndian(tail, end + 16, 4);
  constexpr quint32 LargestDirectoryRead = 16u << 20;
  if (directorySize > LargestDirectoryRead || !file.seek(directoryStart)) return std::nullopt;
  const QByteArray directory = file.read(directorySize);
  std::vector<DeclaredEntry> entries;
  for (qsizetype at = 0; at + 46 <= directory.size() && directory.mid(at, 4) == QByteArray("PK\x01\x02", 4);) {
    const qsizetype nameLength = littleEndian(directory, at + 28, 2);
    const qsizetype extraLength = littleEndian(directory, at + 30, 2);
    const qsizetype commentLength = littleEndian(directory, at + 32, 2);
    entries.push_back({QString::fromUtf8(directory.mid(at + 46, nameLength)), littleEndian(directory, at + 24, 4)});
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

// Why the zip library could not open `zipPath`, answering `zipError`, in the operator's terms: the
// file is looked at again, since the library tells a file that is not there, one that cannot be
// read and one cut short before its directory apart only in part. A file that begins as a zip
// archive does and has no directory was cut short.
RestoreOutcome archiveNotOpened(const QString& zipPath, int zipError) {
  RestoreOutcome outcome{RestoreCannotOpen, {}};
  const auto failed = [&](ArchiveOpenFailure why, int systemError = 0) {
    outcome.opening = why;
    outcome.systemError = systemError;
    return outcome;
  };
  if (zipError == ZIP_ER_MEMORY) return failed(ArchiveOpenFailure::Unreadable, ENOMEM);
  const QByteArray name = QFile::encodeName(zipPath);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT ? failed(ArchiveOpenFailure::Missing) : failed(ArchiveOpenFailure::Unreadable, errno);
  char head[4] = {};
  const ssize_t got = ::read(fd, head, sizeof head);
  const int readError = got < 0 ? errno : 0;
  ::close(fd);
  if (got < 0) return failed(ArchiveOpenFailure::Unreadable, readError);
  if (zipError == ZIP_ER_NOZIP && (got < 4 || std::memcmp(head, "PK\x03\x04", 4) != 0))
    return failed(ArchiveOpenFailure::NotZip);
  return failed(ArchiveOpenFailure::Damaged);
}

// The first name of the archive's central directory that holds a control character: the zip
// library refuses a whole archive in which a name marked as UTF-8 holds one (but for tab and line
// ends), and the operator is better told which entry and why than that the archive cannot be read.
QString nameWithControlCharacter(const QString& zipPath) {
  const std::optional<std::vector<DeclaredEntry>> entries = directoryEntries(zipPath);
  if (!entries) return QString();
  const auto controlled = std::find_if(entries->begin(), entries->end(),
                                       [](const DeclaredEntry& entry) { return hasControlCharacter(entry.name); });
  return controlled == entries->end() ? QString() : controlled->name;
}

// The archive open with its entries checked, those it passes over left out, read from `file`
// (opened here); nullptr, with `outcome` saying why, otherwise.
zip_t* openChecked(const QString& zipPath, const QString& dataPath, ArchiveFile& file, std::vector<Entry>& entries,
                   RestoreOutcome& outcome) {
  // The zip library takes most of a second to open an archive of 100,000 entries and check them
  // against their local headers: one of more entries than the installation can hold is turned
  // away on its directory first. The library's own count is checked all the same.
  if (const std::optional<std::vector<DeclaredEntry>> declared = directoryEntries(zipPath)) {
    DataFileOwners owners;
    if (!dataFileOwners(*declared, dataPath, owners, outcome)) return nullptr;
    if (!withinInstallation(qint64(declared->size()), owners)) {
      outcome = {RestoreTooManyEntries, {}};
      return nullptr;
    }
  }
  int error = ZIP_ER_OPEN;
  file.fd = ::open(QFile::encodeName(zipPath).constData(), O_RDONLY | O_CLOEXEC);
  // The zip library owns the descriptor it is given; `file` keeps one of its own for other readers.
  const int reading = file.fd >= 0 ? ::fcntl(file.fd, F_DUPFD_CLOEXEC, 0) : -1;
  zip_t* archive = reading >= 0 ? zip_fdopen(reading, ZIP_CHECKCONS, &error) : nullptr;
  if (!archive && reading >= 0) ::close(reading);
  if (!archive) {
    const QString controlled = nameWithControlCharacter(zipPath);
    outcome = controlled.isEmpty() ? archiveNotOpened(zipPath, error)
                                   : RestoreOutcome{RestoreRefusedEntry, controlled, EntryRefusal::ControlCharacter};
    return nullptr;
  }
  if (!checkEntries(archive, dataPath, entries, outcome)) {
    zip_discard(archive);
    return nullptr;
  }
  if (!fitsFreeSpace(entries, dataPath)) {
    outcome = {RestoreTooLarge, {}};
    zip_discard(archive);
    return nullptr;
  }
  return archive;
}

// The entry of the first extracted text file without the form the program writes, empty when
// all have it.
QString firstNotTextFile(const std::vector<Entry>& extracted, const QString& folder) {
  for (const Entry& entry : extracted) {
    if (parseProgramFileName(entry.name).kind != ProgramFileKind::TextFile) continue;
    QFile file(folder + entry.diskName);
    if (!file.open(QIODevice::ReadOnly) || !hasTextFileForm(entry.name, file.readAll())) return entry.name;
  }
  return QString();
}

// The extracted files, with the files of their company-years that stay in `dataPath`, checked to
// agree as one state of the books.
[[nodiscard]]
std::optional<SetDisagreement> setDisagreementOf(const std::vector<Entry>& extracted, const QString& folder,
                                                 const QString& dataPath) {
  QStringList diskNames;
  for (const Entry& entry : extracted) diskNames << entry.diskName;
  return firstSetDisagreement(diskNames, folder, dataPath);
}

// The disk name without its extension: the entries of one logical file share it.
QString baseOf(const Entry& entry) { return entry.diskName.left(entry.diskName.lastIndexOf(u'.')); }

// The common files first, the companies file among them saying which companies the rest may
// belong to; then the entries of each logical file together, its database last, so that each
// file is checked whole as soon as it is extracted and an archive is refused at its first file
// that is not what its name says.
void putInRestoreOrder(std::vector<Entry>& entries) {
  const auto rank = [](const Entry& entry) {
    return std::tuple{isCommonFile(entry.name) ? 0 : 1, baseOf(entry), entry.diskName.endsWith(QLatin1String(".ISD")) ? 1 : 0};
  };
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return rank(a) < rank(b); });
}

// The companies that the archive's companies file (when it is restored: extracted into `folder`)
// and the one in `dataPath` list, in `listed`; nothing there when there is neither. The outcome
// when one of them cannot be read.
RestoreOutcome readListedCompanies(const std::vector<Entry>& extracted, const QString& folder, const QString& dataPath,
                                   std::optional<QSet<QString>>& listed) {
  const QString companies = QStringLiteral("dataz");
  const bool fromArchive = std::any_of(extracted.begin(), extracted.end(),
                                       [&](const Entry& entry) { return baseOf(entry) == companies; });
  QSet<QString> codes;
  for (const QString& logical : {fromArchive ? folder + companies : QString(), dataPath + companies}) {
    if (logical.isEmpty()) continue;
    const isam::Status status = listedCompanies(logical, codes);
    if (status == isam::FileMissing) continue;
    if (status != isam::Ok)
      return {RestoreCompaniesUnreadable, logical == dataPath + companies ? dataPath + companies + QStringLiteral(".ISD")
                                                                          : companies + QStringLiteral(".ISD"),
              EntryRefusal::None, QString::number(status.code())};
    listed = codes;
  }
  return {};
}

// The first of `entries` that is a file of a company-year of a company neither list holds; a
// company-year whole in place already is let through, its files only replaced (a restored
// companies file older than the folder leaves such companies, and their backups come back).
const Entry* firstOfUnlistedCompany(const std::vector<Entry>& entries, const QSet<QString>& listed,
                                    const YearSets& sets) {
  for (const Entry& entry : entries) {
    const ProgramFileName file = parseProgramFileName(entry.name);
    if (file.year.isEmpty() || listed.contains(file.company.toUpper())) continue;
    if (!sets.isWholeInPlace(companyYearOfFile(entry.name))) return &entry;
  }
  return nullptr;
}

// The restore up to the moment the files in place would change: the archive opened and its
// entries checked, then each extracted into the work folder `staging` (made here) and checked as
// soon as it is whole, the company-years against the companies listed before any of their files
// is extracted, and at last the sets against each other. `moves` takes the extracted files to
// their places.
RestoreOutcome extractChecked(const QString& zipPath, const QString& dataPath, bool withCommonFiles,
                              const BackupProgress& progress, std::optional<WorkFolder>& staging,
                              std::vector<FileMove>& moves) {
  RestoreOutcome outcome;
  std::vector<Entry> entries;
  ArchiveFile file;
  const OpenArchive archive(openChecked(zipPath, dataPath, file, entries, outcome));
  if (!archive) return outcome;
  staging.emplace(dataPath);
  if (!staging->isValid()) return {RestoreCannotExtract, {}};
  const QString folder = staging->path();
  if (!withCommonFiles) std::erase_if(entries, [](const Entry& entry) { return isCommonFile(entry.name); });
  const std::vector<Entry> inArchiveOrder = entries;
  putInRestoreOrder(entries);
  std::vector<DeclaredEntry> declared;
  for (const Entry& entry : entries) declared.push_back({entry.name, entry.size});
  const YearSets sets = yearSetsOf(declared, dataPath);
  bool listingChecked = false;
  std::vector<Entry> extracted;
  DataFileChecks checks;
  JudgingAhead judging(file, entries);
  judging.allow(size_t(std::find_if(entries.begin(), entries.end(), [](const Entry& entry) { return !isCommonFile(entry.name); }) -
                       entries.begin()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    if (!listingChecked && !isCommonFile(entry.name)) {
      listingChecked = true;
      // The companies file is read only once it is known whole.
      if (RestoreOutcome refused = checks.finish(); refused.result != RestoreDone) return refused;
      std::optional<QSet<QString>> listed;
      if (const RestoreOutcome unread = readListedCompanies(extracted, folder, dataPath, listed); unread.result != RestoreDone)
        return unread;
      if (const Entry* unlisted = listed ? firstOfUnlistedCompany(inArchiveOrder, *listed, sets) : nullptr)
        return {RestoreUnknownCompany, unlisted->name};
      judging.allow(entries.size());
    }
    // The entry's pages as judged, for the check of its file once written (its database comes
    // last of its logical file's entries, so the check starts in this same turn).
    std::optional<uint64_t> judgedTag;
    const auto judged = [&] {
      const Judgement judgement = judging.judgementOf(archive.get(), i);
      judgedTag = judgement.tag;
      return judgement.extraction;
    };
    if (const Extraction extraction = extract(archive.get(), entry, folder, progress, judged); extraction != Extraction::Done) {
      // A file extracted before it that is not whole is said first, as its check came first.
      if (RestoreOutcome refused = checks.finish(); refused.result != RestoreDone) return refused;
      return {extraction == Extraction::NotDataFile ? RestoreNotDataFile : RestoreCannotExtract, entry.name};
    }
    extracted.push_back(entry);
    moves.push_back({folder + entry.diskName, dataPath + entry.diskName});
    if (i + 1 < entries.size() && baseOf(entries[i + 1]) == baseOf(entry)) continue;
    std::vector<Entry> file;
    std::copy_if(extracted.begin(), extracted.end(), std::back_inserter(file),
                 [&](const Entry& one) { return baseOf(one) == baseOf(entry); });
    if (RestoreOutcome refused = checks.start(file, folder, judging.key(), judgedTag); refused.result != RestoreDone)
      return refused;
    if (const QString refused = firstNotTextFile(file, folder); !refused.isEmpty()) {
      if (RestoreOutcome earlier = checks.finish(); earlier.result != RestoreDone) return earlier;
      return {RestoreNotTextFile, refused};
    }
  }
  if (RestoreOutcome refused = checks.finish(); refused.result != RestoreDone) return refused;
  // Without the common files an archive may have nothing left to restore: that is no restore.
  if (!holdsDataFile(extracted)) return {RestoreOnlyCommonFiles, {}};
  if (const std::optional<SetDisagreement> disagreement = setDisagreementOf(extracted, folder, dataPath)) {
    // A file written here that the disk would not read back says nothing of the backup, as in the
    // checks of each file after writing.
    if (disagreement->unread == isam::IoError)
      return {RestoreCannotReadBack, disagreement->entry, EntryRefusal::None, {}, ArchiveOpenFailure::None, EIO};
    return {RestoreNotOneMoment, disagreement->entry, EntryRefusal::None, disagreement->reason};
  }
  return outcome;
}

} // namespace

qint64 setRestoreFreeSpaceForTests(qint64 bytes) { return freeSpaceForTests.set(bytes); }

qint64 bytesExtractedByLastRestore() { return bytesExtracted; }

RestoreOutcome checkBackupArchive(const QString& zipPath, const QString& dataPath, QStringList* entryNames) {
  RestoreOutcome outcome;
  std::vector<Entry> entries;
  try {
    ArchiveFile file;
    const OpenArchive archive(openChecked(zipPath, dataPath, file, entries, outcome));
  } catch (...) {
    outcome = {RestoreInterrupted, {}};
    return outcome;
  }
  if (entryNames && outcome.result == RestoreDone)
    for (const Entry& entry : entries) *entryNames << entry.name;
  return outcome;
}

RestoreOutcome restoreBackupArchive(const QString& zipPath, const QString& dataPath, bool withCommonFiles,
                                    const BackupProgress& progress, const std::function<void()>& beforeReplace) {
  bytesExtracted = 0;
  std::optional<WorkFolder> staging;
  std::vector<FileMove> moves;
  RestoreOutcome outcome;
  // No archive, however it is made, may end the program: whatever reading or checking it throws
  // ends the restore as a refusal does, before anything in place changed, and the work folder
  // goes with it.
  try {
    outcome = extractChecked(zipPath, dataPath, withCommonFiles, progress, staging, moves);
  } catch (...) {
    outcome = {RestoreInterrupted, {}};
  }
  if (outcome.result != RestoreDone) return outcome;
  QStringList stale;
  QSet<QString> restored;
  for (const FileMove& move : moves) restored.insert(move.to);
  for (const FileMove& move : moves) {
    if (parseProgramFileName(QFileInfo(move.to).fileName()).kind != ProgramFileKind::KeyedFile) continue;
    const QString base = move.to.left(move.to.size() - 4);
    for (const char* extension : {".ISD", ".ISF", ".ISM"}) {
      const QString sibling = base + QLatin1String(extension);
      if (!restored.contains(sibling) && !stale.contains(sibling)) stale << sibling;
    }
  }
  // A file in place under another spelling of a restored file's name (an older restore kept the
  // archive's) goes aside with the one it doubles: with two spellings of one file on disk, every
  // later backup of it would be refused. Only the program's own spellings are twins: a name that
  // matches only under Unicode's folding is the operator's, and stays.
  const QStringList inPlace = QDir(dataPath).entryList(QDir::Files | QDir::Hidden);
  for (const FileMove& move : moves) {
    const QString name = QFileInfo(move.to).fileName();
    for (const QString& other : inPlace)
      if (other != name && sameNameInAscii(other, name) && !stale.contains(dataPath + other))
        stale << dataPath + other;
  }
  const WorkFolder aside(dataPath);
  if (!aside.isValid()) return {RestoreCannotReplace, {}};
  if (beforeReplace) beforeReplace();
  // The extracted files are synced by the swap, before its record is written.
  QStringList names;
  for (const FileMove& move : moves) names << QFileInfo(move.to).fileName();
  for (const QString& file : stale) names << QFileInfo(file).fileName();
  if (!replaceFilesAllOrNothing(moves, aside, companiesOfFiles(names), stale)) return {RestoreCannotReplace, {}};
  return outcome;
}

CompanySet companiesOfFiles(const QStringList& names) {
  CompanySet companies;
  for (const QString& name : names) {
    const ProgramFileName file = parseProgramFileName(name);
    if (!file.company.isEmpty())
      companies.codes << file.company.toUpper();
    else if (isCommonFile(name))
      companies.every = true;
  }
  companies.codes.removeDuplicates();
  return companies;
}

} // namespace zenfo
