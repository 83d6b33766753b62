#include "archives/backup_archive.h"

#include "archives/archive_file_moves.h"
#include "archives/backup_entry_limits.h"
#include "archives/backup_set_agreement.h"
#include "archives/backup_year_sets.h"
#include "common/file_replacement.h"
#include "common/whole_file.h"
#include "archives/program_file_names.h"
#include "common/records/data_files.h"
#include "common/records/file_table.h"
#include "isam/isam.h"
#include "isam/arriving_data_file.h"
#include "isam/file_check.h"
#include "platform/seam.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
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

Seam<qint64> freeSpaceForTests{-1};

// Room kept free beyond the declared sizes: the engine's journals and what others write meanwhile.
constexpr qint64 FreeSpaceMargin = qint64(32) << 20;

struct Entry {
  zip_uint64_t index = 0;
  QString name;
  QString diskName;
  zip_uint64_t size = 0;   // as declared
  zip_uint64_t packed = 0; // its compressed size, as declared
};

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
    const int16_t status = listedCompanies(dataPath + QStringLiteral("dataz"), codes);
    if (status != isam::Ok && status != isam::FileMissing) {
      outcome = {RestoreCompaniesUnreadable, dataPath + QStringLiteral("dataz.ISD"), EntryRefusal::None,
                 QString::number(status)};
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

enum class Extraction { Done, Failed, NotDataFile };

// Inflates the entry, handing its bytes to `take` as they come; `take` returning false stops it
// (NotDataFile). Done only when the entry gave exactly the size it declares and its checksum
// held: no more than one byte beyond the declared size is ever inflated, so an entry that holds
// more than it says stops there.
template <class Take>
Extraction readThrough(zip_t* archive, const Entry& entry, Take&& take) {
  zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
  if (!in) return Extraction::Failed;
  bool ok = true;
  bool taken = true;
  zip_uint64_t read = 0;
  std::vector<char> buffer(256 * 1024);
  while (ok && taken) {
    const zip_uint64_t wanted = std::min<zip_uint64_t>(buffer.size(), entry.size - read + 1);
    const zip_int64_t got = zip_fread(in, buffer.data(), wanted);
    if (got < 0) ok = false;
    if (got <= 0) break;
    read += zip_uint64_t(got);
    ok = read <= entry.size;
    if (ok) taken = take(buffer.data(), got, read);
  }
  // Closing checks the entry's checksum.
  if (zip_fclose(in) != 0) ok = false;
  if (!taken) return Extraction::NotDataFile;
  return ok && read == entry.size ? Extraction::Done : Extraction::Failed;
}

// The layouts a data file of this name may have: its own, and for the chart that of an earlier
// data version, which is brought to the present one when its year is opened.
std::vector<const DataFileInfo*> layoutsOf(const QString& name) {
  const DataFileInfo* info = findDataFile(parseProgramFileName(name).prefix.toStdString());
  if (!info) return {};
  if (info == findDataFile(oldAccountFile().prefix)) return {info, &oldAccountFile()};
  return {info};
}

// Judges a data file's entry before anything of it is written: read through without writing, its
// pages judged one by one and then together (isam::ArrivingDataFile), each row judged as its page
// arrives against the rows the engine writes for the layouts its name stands for and the tree it
// lies in (a row that runs onto overflow pages as they arrive again, in further readings), and its
// schema and layout (its meta table's template and key length) against those. Done for a whole
// file of the engine's, of the schema and layout its name stands for; NotDataFile for one whose
// pages are not those of a whole file, whose rows are not the engine's, of another schema, or of
// another file of the same schema, however much it unpacks to. `layouts` are layoutsOf its name,
// found on the restore's own thread (a name is read through Qt's regular expressions, which are
// not for several threads at once). It holds at most `rowsHeldAtOnce` bytes of rows that run onto
// overflow pages at a time (or one such row however long). `stop` set ends the judging early
// (NotDataFile): its answer is then no longer wanted.
Extraction judgeDataFile(zip_t* archive, const Entry& entry, const std::vector<const DataFileInfo*>& layouts,
                         uint64_t rowsHeldAtOnce, const std::atomic<bool>& stop) {
  std::vector<isam::FileLayout> forms;
  for (const DataFileInfo* layout : layouts) forms.push_back({std::string(layout->templateText), layout->keyLength});
  isam::ArrivingDataFile judged(entry.size, forms, rowsHeldAtOnce);
  const Extraction judging = readThrough(archive, entry, [&](const char* bytes, zip_int64_t size, zip_uint64_t) {
    return !stop && judged.take(bytes, size_t(size));
  });
  if (judging != Extraction::Done) return judging;
  const auto ownLayout = [&] {
    return std::any_of(layouts.begin(), layouts.end(), [&](const DataFileInfo* layout) {
      return judged.holdsLayout(std::string(layout->templateText), layout->keyLength);
    });
  };
  if (!judged.whole() || !ownLayout()) return Extraction::NotDataFile;
  // Rows that run onto overflow pages are judged whole as their pages arrive once more, in as
  // many readings as holding them a bounded amount at a time takes; each only inflates.
  while (judged.rowsToReread()) {
    const Extraction rejudging = readThrough(archive, entry, [&](const char* bytes, zip_int64_t size, zip_uint64_t) {
      return !stop && judged.takeAgain(bytes, size_t(size));
    });
    if (rejudging != Extraction::Done) return rejudging;
  }
  // Those rows may fit only another of the layouts than the file's meta rows name.
  return ownLayout() ? Extraction::Done : Extraction::NotDataFile;
}

bool isDataFileEntry(const Entry& entry) { return entry.diskName.endsWith(QLatin1String(".ISD")); }

// What a task run on a thread of its own came to: its answer, or what it threw, which the
// restore's own thread throws again when it takes the answer, as if it had run the task itself.
template <class T>
struct ThreadOutcome {
  T answer{};
  std::exception_ptr thrown;
};
template <class T, class Task>
ThreadOutcome<T> outcomeOf(Task&& task) {
  ThreadOutcome<T> outcome;
  try {
    outcome.answer = task();
  } catch (...) {
    outcome.thrown = std::current_exception();
  }
  return outcome;
}

// The archive file a restore reads, open once: every reader of its entries reads this file, even
// should another file take its name meanwhile.
struct ArchiveFile {
  ArchiveFile() = default;
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;
  ~ArchiveFile() {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
};

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using OpenArchive = std::unique_ptr<zip_t, ZipDiscard>;

// Another reader of the same archive file, with a position of its own (a reader of the zip library
// is for one thread at a time); nullptr when none can be had.
OpenArchive anotherReader(const ArchiveFile& file) {
  const int fd = ::open(("/proc/self/fd/" + std::to_string(file.fd)).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  int error = 0;
  zip_t* archive = zip_fdopen(fd, ZIP_CHECKCONS, &error);
  if (!archive) ::close(fd);
  return OpenArchive(archive);
}

// Judging the data files (judgeDataFile) is most of what a restore costs beside inflating: it
// runs ahead of the writing, on as many threads as the machine has cores (at most eight, each
// sharing the rows one judging held), each with a reader of its own of the same archive file. The
// restore's own thread takes the answers in its order and writes each judged file as before, so
// that what is refused, and in which order, does not change: an entry is judged only once the
// restore allows it (the files of companies only once the companies file was read), and nothing of
// an entry is written before its own judging said Done. Without a reader for a thread, the
// restore's own thread judges each file as it comes to it.
class JudgingAhead {
 public:
  JudgingAhead(const ArchiveFile& file, const std::vector<Entry>& entries)
      : entries_(entries), layouts_(entries.size()), answers_(entries.size()) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (isDataFileEntry(entries[i])) layouts_[i] = layoutsOf(entries[i].name);
    const size_t dataFiles = size_t(std::count_if(entries.begin(), entries.end(), isDataFileEntry));
    const size_t threads =
        std::min<size_t>({dataFiles, kMostThreads, size_t(std::max(1, QThread::idealThreadCount()))});
    // The rows a restore holds to judge them whole stay within what one judging held before the
    // judging ran on threads: the threads share it. Set before any thread starts.
    rowsHeldAtOnce_ = isam::ArrivingDataFile::kRowsHeldAtOnce / std::max<uint64_t>(1, threads);
    // As many threads as can be had: a system that gives no further thread, or no descriptor for
    // another reader, leaves the judging to those already started (or to the restore's thread).
    for (size_t i = 0; i < threads; ++i) {
      OpenArchive reader = anotherReader(file);
      if (!reader) break;
      try {
        workers_.emplace_back([this, reader = std::move(reader)] { judgeInTurn(reader.get()); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  JudgingAhead(const JudgingAhead&) = delete;
  JudgingAhead& operator=(const JudgingAhead&) = delete;
  // A restore that ends early wants no further answer: the judgings under way stop at their next
  // bytes.
  ~JudgingAhead() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  // The entries before `end` may be judged.
  void allow(size_t end) {
    {
      const std::lock_guard lock(mutex_);
      allowed_ = std::max(allowed_, std::min(end, entries_.size()));
    }
    changed_.notify_all();
  }

  // The judging of data file entry `i`, once allowed.
  [[nodiscard]] Extraction judgementOf(zip_t* archive, size_t i) {
    if (workers_.empty())
      return judgeDataFile(archive, entries_[i], layouts_[i], isam::ArrivingDataFile::kRowsHeldAtOnce, stop_);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return answers_[i].has_value(); });
    if (answers_[i]->thrown) std::rethrow_exception(answers_[i]->thrown);
    return answers_[i]->answer;
  }

 private:
  void judgeInTurn(zip_t* archive) {
    for (;;) {
      size_t i = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
          while (next_ < allowed_ && !isDataFileEntry(entries_[next_])) ++next_;
          return stop_ || next_ < allowed_ || next_ == entries_.size();
        });
        if (stop_ || next_ == entries_.size()) return;
        i = next_++;
      }
      auto answer = outcomeOf<Extraction>(
          [&] { return judgeDataFile(archive, entries_[i], layouts_[i], rowsHeldAtOnce_, stop_); });
      {
        const std::lock_guard lock(mutex_);
        answers_[i] = std::move(answer);
      }
      changed_.notify_all();
    }
  }

  static constexpr size_t kMostThreads = 8;
  const std::vector<Entry>& entries_;
  std::vector<std::vector<const DataFileInfo*>> layouts_; // of each data file, found before any thread starts
  uint64_t rowsHeldAtOnce_ = isam::ArrivingDataFile::kRowsHeldAtOnce;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<ThreadOutcome<Extraction>>> answers_;
  size_t allowed_ = 0, next_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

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

// The entry of a logical file that is not a data file to name: its map when the engine found the
// map at fault, else its data file, else (the archive holding neither) the entry that is there.
QString entryAtFault(const std::vector<Entry>& extracted, const QString& diskBase, int16_t status) {
  const auto entryOf = [&](const char* extension) {
    for (const Entry& entry : extracted)
      if (entry.diskName == diskBase + QLatin1String(extension)) return entry.name;
    return QString();
  };
  if (const QString map = entryOf(".ISM"); status == isam::DamagedMap && !map.isEmpty()) return map;
  for (const char* extension : {".ISD", ".ISM", ".ISF"})
    if (const QString entry = entryOf(extension); !entry.isEmpty()) return entry;
  return QString();
}

// The data file of each logical name among those extracted opens through the engine with the
// template and key length its name stands for, and is whole (isam::fileSound). The whole-file
// checks are the longest step of a restore: each runs on a thread of its own, at most one for
// each core at a time, while the next files are extracted; the handles are opened and closed
// here, on the restore's own thread. A failure is said of the first file, in the archive's
// order, that fails.
class DataFileChecks {
 public:
  DataFileChecks() = default;
  DataFileChecks(const DataFileChecks&) = delete;
  DataFileChecks& operator=(const DataFileChecks&) = delete;
  // A restore stopped for another reason waits for what is under way: no check outlives its
  // handle or the folder it reads.
  ~DataFileChecks() {
    for (Running& running : running_) {
      if (!running.worker.joinable()) continue;
      running.worker.join();
      datafiles::closeWhenFree(running.handle);
    }
  }

  // Starts the checks of the data files of `file` (the extracted entries of one logical name)
  // in `folder`; the restore's outcome when one of these, or of an earlier file, is known to fail
  // (RestoreDone otherwise): the entry not a whole data file, or the one the disk would not read
  // back.
  [[nodiscard]] RestoreOutcome start(const std::vector<Entry>& file, const QString& folder) {
    QStringList started;
    for (const Entry& entry : file) {
      if (parseProgramFileName(entry.name).kind != ProgramFileKind::KeyedFile) continue;
      const QString diskBase = entry.diskName.left(entry.diskName.size() - 4);
      if (started.contains(diskBase)) continue;
      started << diskBase;
      const std::vector<const DataFileInfo*> layouts = layoutsOf(entry.name);
      int32_t handle = 0;
      const int16_t opened = layouts.empty() ? int16_t(isam::FileMissing) : datafiles::open(folder + diskBase, handle);
      if (opened != isam::Ok) return firstFault(faultOf(file, diskBase, opened));
      std::string templateText;
      int keyLength = 0;
      const bool layout = isam::fileLayout(handle, templateText, keyLength);
      const bool known = layout && std::any_of(layouts.begin(), layouts.end(), [&](const DataFileInfo* expected) {
                           return templateText == expected->templateText && keyLength == expected->keyLength;
                         });
      if (!known) {
        datafiles::closeWhenFree(handle);  // refused as not the file its name stands for, whatever the close says
        return firstFault(faultOf(file, diskBase, isam::Corrupt));
      }
      auto over = std::make_shared<Over>();
      std::thread worker;
      // A thread the system refuses ends the restore (RestoreInterrupted) with this handle closed.
      try {
        worker = std::thread([this, over, check = isam::soundCheckOf(handle)] {
          ThreadOutcome<isam::Soundness> outcome = outcomeOf<isam::Soundness>(check);
          {
            const std::lock_guard lock(mutex_);
            over->sound = outcome.answer;
            over->thrown = std::move(outcome.thrown);
            over->done = true;
          }
          ended_.notify_all();
        });
      } catch (...) {
        datafiles::closeWhenFree(handle);
        throw;
      }
      running_.push_back({file, diskBase, handle, std::move(over), std::move(worker), std::nullopt});
      // At most one check a core at a time; a long one (a year's journal) holds back none of the
      // others, each ended as soon as it is over, its handle closed.
      for (;;) {
        size_t under = 0;
        bool overNotEnded = false;
        {
          std::unique_lock lock(mutex_);
          ended_.wait(lock, [&] {
            under = size_t(std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.over->done; }));
            overNotEnded = std::any_of(running_.begin(), running_.end(), [](const Running& r) { return r.over->done && !r.fault; });
            return under < kAtOnce || overNotEnded;
          });
        }
        if (overNotEnded && endThoseOver()) return firstFault({});
        if (under < kAtOnce) break;
      }
    }
    return {};
  }

  // Waits for every check started; the outcome of the first file that failed (RestoreDone when
  // none did).
  [[nodiscard]] RestoreOutcome finish() { return firstFault({}); }

 private:
  struct Over {
    bool done = false;
    isam::Soundness sound;
    std::exception_ptr thrown;
  };
  // The outcome of a file whose opening or check answered `status`: a read the disk refused
  // (`readError`, or the opening's I/O error) is the disk's, and says nothing of the backup.
  static RestoreOutcome faultOf(const std::vector<Entry>& file, const QString& diskBase, int16_t status,
                                int readError = 0) {
    if (status == isam::IoError && !readError) readError = EIO;
    if (readError)
      return {RestoreCannotReadBack, entryAtFault(file, diskBase, status), EntryRefusal::None, {},
              ArchiveOpenFailure::None, readError};
    return {RestoreNotDataFile, entryAtFault(file, diskBase, status)};
  }
  static bool failed(const RestoreOutcome& outcome) { return outcome.result != RestoreDone; }
  struct Running {
    std::vector<Entry> file;
    QString diskBase;
    int32_t handle = 0;
    std::shared_ptr<Over> over;
    std::thread worker;
    std::optional<RestoreOutcome> fault; // once ended: what it came to, RestoreDone when it held
  };
  // The check of `running`, over, ended: its thread joined, its handle closed, its fault kept.
  static void end(Running& running) {
    running.worker.join();
    const int16_t closed = datafiles::close(running.handle);
    const isam::Soundness& sound = running.over->sound;
    running.fault = running.over->thrown ? RestoreOutcome{} // thrown again by firstFault unless an earlier file failed
                    : !sound.sound ? faultOf(running.file, running.diskBase, isam::Corrupt, sound.readError)
                    : closed != isam::Ok ? faultOf(running.file, running.diskBase, closed)
                                         : RestoreOutcome{};
  }
  // Ends every check that is over, and forgets those at the front that held: whether one failed.
  [[nodiscard]] bool endThoseOver() {
    bool failed = false;
    for (Running& running : running_) {
      bool done = false;
      {
        const std::lock_guard lock(mutex_);
        done = running.over->done;
      }
      if (done && !running.fault) end(running);
      // What a check found is read only once it was ended: its thread is then joined.
      failed = failed || (running.fault && (this->failed(*running.fault) || running.over->thrown));
    }
    while (!running_.empty() && running_.front().fault && !this->failed(*running_.front().fault) &&
           !running_.front().over->thrown)
      running_.pop_front();
    return failed;
  }
  // Every check started waited for and ended: the first in order that failed, or else `later`.
  // What a check threw is thrown again here, unless an earlier file failed.
  [[nodiscard]] RestoreOutcome firstFault(const RestoreOutcome& later) {
    for (Running& running : running_)
      if (!running.fault) end(running);
    std::deque<Running> ended = std::move(running_);
    running_.clear();
    for (const Running& running : ended) {
      if (running.over->thrown) std::rethrow_exception(running.over->thrown);
      if (failed(*running.fault)) return *running.fault;
    }
    return later;
  }

  static inline const size_t kAtOnce = size_t(std::max(2, QThread::idealThreadCount()));
  std::mutex mutex_;
  std::condition_variable ended_;
  std::deque<Running> running_;
};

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
    const int16_t status = listedCompanies(logical, codes);
    if (status == isam::FileMissing) continue;
    if (status != isam::Ok)
      return {RestoreCompaniesUnreadable, logical == dataPath + companies ? dataPath + companies + QStringLiteral(".ISD")
                                                                          : companies + QStringLiteral(".ISD"),
              EntryRefusal::None, QString::number(status)};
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
    const auto judged = [&] { return judging.judgementOf(archive.get(), i); };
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
    if (RestoreOutcome refused = checks.start(file, folder); refused.result != RestoreDone) return refused;
    if (const QString refused = firstNotTextFile(file, folder); !refused.isEmpty()) {
      if (RestoreOutcome earlier = checks.finish(); earlier.result != RestoreDone) return earlier;
      return {RestoreNotTextFile, refused};
    }
  }
  if (RestoreOutcome refused = checks.finish(); refused.result != RestoreDone) return refused;
  // Without the common files an archive may have nothing left to restore: that is no restore.
  if (!holdsDataFile(extracted)) return {RestoreOnlyCommonFiles, {}};
  if (const std::optional<SetDisagreement> disagreement = setDisagreementOf(extracted, folder, dataPath))
    return {RestoreNotOneMoment, disagreement->entry, EntryRefusal::None, disagreement->reason};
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
