#include "common/file_replacement.h"

#include "common/companies_list.h"
#include "common/company_use.h"
#include "common/data_path.h"
#include "common/whole_file.h"
#include "common/work_folder_name.h"
#include "platform/seam.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenfo {

namespace {

Seam<FileRename> fileRename;
Seam<SwapStep> swapStep;
Seam<SwapWatch> swapWatch;

void nextSwapStep(SwapAct act, const QString& path, const QString& to = {}) {
  if (swapWatch) swapWatch.get()(act, path, to);
  if (swapStep) swapStep.get()();
}

bool renameFile(const QString& from, const QString& to) {
  nextSwapStep(SwapAct::Rename, from, to);
  return fileRename ? fileRename.get()(from, to) : QFile::rename(from, to);
}

// The marker a live work folder holds locked.
const QString workMarkerName = QStringLiteral(".in-uso");
// A job makes its marker at once: a folder without one that has not changed for this long is
// no job's (a clock apart between workstations by less than that changes nothing).
constexpr qint64 kMarkerlessSeconds = 10 * 60;

// The record of a swap under way, and the name it is written under before it is whole.
const QString swapRecordName = QStringLiteral(".scambio");
const QString swapRecordDraftName = QStringLiteral(".scambio-nuovo");
// A record of the first form names no companies: it may touch any.
const QByteArray swapRecordHeader = QByteArrayLiteral("scambio di file 2\n");
const QByteArray firstSwapRecordHeader = QByteArrayLiteral("scambio di file 1\n");
const QByteArray companiesLine = QByteArrayLiteral("aziende");
const QByteArray unlistedLine = QByteArrayLiteral("tolta\t");

// What a swap's record holds: its moves, the companies whose files they move, and for a
// company-year deletion the company that leaves the list with them.
struct SwapRecord {
  std::vector<FileMove> moves;
  CompanySet companies;
  QString unlisted;
};

bool lockMarker(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether something is at `path`, a link or a file of any kind, not followed.
bool isThere(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Every folder a rename of `moves` changed, synced, so that no rename is lost to a power cut once
// the record that tells how to put it right is gone.
bool syncFoldersOf(const std::vector<FileMove>& moves) {
  QStringList folders;
  for (const FileMove& move : moves)
    for (const QString& path : {move.from, move.to}) folders << QFileInfo(path).path();
  folders.removeDuplicates();
  bool synced = true;
  for (const QString& folder : folders) {
    nextSwapStep(SwapAct::SyncFolder, folder);
    synced = syncFailure(folder) == 0 && synced;
  }
  return synced;
}

// Each new file's data and its folder entry on disk before the record that names it: on a file
// system that writes data late (ext4's delayed allocation) a file renamed unsynced may read empty
// after a power cut, with the record that could undo the swap gone; and where a folder entry is
// kept only once its folder is synced, a record on disk could name a new file that never was.
bool syncNewFiles(const std::vector<FileMove>& moves) {
  QStringList folders;
  for (const FileMove& move : moves) {
    nextSwapStep(SwapAct::SyncFile, move.from);
    if (syncFailure(move.from) != 0) return false;
    folders << QFileInfo(move.from).path();
  }
  folders.removeDuplicates();
  for (const QString& folder : folders) {
    nextSwapStep(SwapAct::SyncFolder, folder);
    if (syncFailure(folder) != 0) return false;
  }
  return true;
}

bool writeSwapRecord(const QString& folder, const SwapRecord& record) {
  QByteArray text = swapRecordHeader + companiesLine;
  if (record.companies.every)
    text += "\t*";
  else
    for (const QString& code : record.companies.codes) text += '\t' + code.toUtf8();
  text += '\n';
  if (!record.unlisted.isEmpty()) text += unlistedLine + record.unlisted.toUtf8() + '\n';
  for (const FileMove& move : record.moves) {
    for (const QString& path : {move.from, move.to})
      if (path.contains(u'\t') || path.contains(u'\n')) return false;
    text += QFile::encodeName(move.from) + '\t' + QFile::encodeName(move.to) + '\n';
  }
  const QByteArray draft = QFile::encodeName(folder + swapRecordDraftName);
  nextSwapStep(SwapAct::WriteFile, folder + swapRecordDraftName);
  const int fd = ::open(draft.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
  nextSwapStep(SwapAct::SyncFile, folder + swapRecordDraftName);
  written = written && ::fsync(fd) == 0;
  ::close(fd);
  nextSwapStep(SwapAct::Rename, folder + swapRecordDraftName, folder + swapRecordName);
  if (!written || ::rename(draft.constData(), QFile::encodeName(folder + swapRecordName).constData()) != 0) {
    ::unlink(draft.constData());
    return false;
  }
  nextSwapStep(SwapAct::SyncFolder, folder);
  return syncFailure(folder) == 0;
}

// The record of `folder` gone, once every folder the swap changed is synced.
bool dropSwapRecord(const QString& folder, const std::vector<FileMove>& moves) {
  if (!syncFoldersOf(moves)) return false;
  nextSwapStep(SwapAct::Unlink, folder + swapRecordName);
  if (::unlink(QFile::encodeName(folder + swapRecordName).constData()) != 0) return false;
  nextSwapStep(SwapAct::SyncFolder, folder);
  return syncFailure(folder) == 0;
}

// The record, every path inside `dataPath` and spelt as the program spells them; nothing when the
// record is not one the program wrote.
[[nodiscard]] std::optional<SwapRecord> readSwapRecord(const QString& folder, const QString& dataPath) {
  QFile file(folder + swapRecordName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = file.readAll();
  const bool first = text.startsWith(firstSwapRecordHeader);
  if ((!first && !text.startsWith(swapRecordHeader)) || !text.endsWith('\n')) return std::nullopt;
  const auto inside = [&](const QString& path) {
    return path.startsWith(dataPath) && !path.contains(QStringLiteral("/../")) && !path.contains(QStringLiteral("/./")) &&
           !path.endsWith(u'/');
  };
  SwapRecord record;
  record.companies.every = first;
  QByteArray lines = text.mid(swapRecordHeader.size());
  if (!first) {
    const qsizetype end = lines.indexOf('\n');
    const QList<QByteArray> codes = lines.left(end).split('\t');
    if (codes.front() != companiesLine) return std::nullopt;
    for (const QByteArray& code : codes.mid(1)) {
      if (code.isEmpty()) return std::nullopt;
      if (code == "*")
        record.companies.every = true;
      else
        record.companies.codes << QString::fromUtf8(code);
    }
    lines = lines.mid(end + 1);
    if (lines.startsWith(unlistedLine)) {
      const qsizetype unlistedEnd = lines.indexOf('\n');
      record.unlisted = QString::fromUtf8(lines.mid(unlistedLine.size(), unlistedEnd - unlistedLine.size()));
      if (record.unlisted.isEmpty()) return std::nullopt;
      lines = lines.mid(unlistedEnd + 1);
    }
  }
  if (lines.isEmpty()) return record;
  for (const QByteArray& line : lines.chopped(1).split('\n')) {
    const QList<QByteArray> paths = line.split('\t');
    if (paths.size() != 2) return std::nullopt;
    const FileMove move{QFile::decodeName(paths[0]), QFile::decodeName(paths[1])};
    if (!inside(move.from) || !inside(move.to)) return std::nullopt;
    record.moves.push_back(move);
  }
  return record;
}

// Moves the first `made` of `moves` back, the last first; false when one of them cannot go back.
// A work folder a new file came from may have gone with its job: it is made again to take it.
bool undoMoves(const std::vector<FileMove>& moves, size_t made) {
  for (size_t back = made; back-- > 0;) {
    const FileMove& move = moves[back];
    if (isThere(move.from) || !QDir().mkpath(QFileInfo(move.from).path())) return false;
    nextSwapStep(SwapAct::Rename, move.to, move.from);
    if (!QFile::rename(move.to, move.from)) return false;
  }
  return true;
}

// How many of `moves`, made in order, a swap stopped half-way had made. A made move's file is at
// its new place and gone from its old one, or a later made move has filled the old one (a file
// set aside, its new one moved in); each move after the made ones is still to be made, its new
// place free or holding a file still waiting to be moved from there (a new file not moved in
// may have gone with its work folder, or with a folder entry a power cut lost). A move whose new
// place still holds the file an earlier move, not made, was to set aside is not made either,
// whether or not its own file is still there: the old file has not moved. Nothing when the files
// are in neither shape (something else moved them since).
[[nodiscard]] std::optional<size_t> movesMade(const std::vector<FileMove>& moves) {
  std::vector<bool> made(moves.size());
  QSet<QString> oldStillThere;
  for (const FileMove& move : moves)
    if (isThere(move.from) && !isThere(move.to)) oldStillThere.insert(move.from);
  QSet<QString> filledLater;
  for (size_t i = moves.size(); i-- > 0;) {
    made[i] = isThere(moves[i].to) && !oldStillThere.contains(moves[i].to) &&
              (!isThere(moves[i].from) || filledLater.contains(moves[i].from));
    if (made[i]) filledLater.insert(moves[i].to);
  }
  size_t count = 0;
  while (count < moves.size() && made[count]) ++count;
  QSet<QString> waiting;
  for (size_t i = count; i < moves.size(); ++i) waiting.insert(moves[i].from);
  for (size_t i = count; i < moves.size(); ++i)
    if (made[i] || (isThere(moves[i].to) && !waiting.contains(moves[i].to))) return std::nullopt;
  return count;
}

// A work folder no job holds, its marker locked here (-1 when it has none) until it is let go.
struct LeftOverFolder {
  QString path;
  int marker = -1;
};

std::vector<LeftOverFolder> leftOverFolders(const QString& dataPath) {
  std::vector<LeftOverFolder> folders;
  const QStringList names = QDir(dataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : names) {
    if (!isWorkFolderName(name)) continue;
    const QString folder = dataPath + name;
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    const int fd = ::open(QFile::encodeName(folder + u'/' + workMarkerName).constData(),
                          O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      if (lockMarker(fd))
        folders.push_back({folder + u'/', fd});
      else
        ::close(fd);
    } else if (errno == ENOENT && QDateTime::currentSecsSinceEpoch() - qint64(info.st_mtime) > kMarkerlessSeconds) {
      folders.push_back({folder + u'/', -1});
    }
  }
  return folders;
}

// Removes the folders that hold no swap's record, under their markers' locks, so that no job
// takes one of them meanwhile.
void removeFolders(const std::vector<LeftOverFolder>& folders) {
  for (const LeftOverFolder& folder : folders)
    if (!isThere(folder.path + swapRecordName)) QDir(folder.path).removeRecursively();
}

void letGo(std::vector<LeftOverFolder>& folders) {
  for (const LeftOverFolder& folder : folders)
    if (folder.marker >= 0) ::close(folder.marker);
  folders.clear();
}

// Finishes or undoes the swap recorded in `folder`; the reason in Italian when it cannot.
[[nodiscard]] std::optional<QString> settleSwap(const QString& folder, const QString& dataPath) {
  const std::optional<SwapRecord> record = readSwapRecord(folder, dataPath);
  const QString stopped = QStringLiteral("Una sostituzione di archivi (ripristino, ricostruzione degli indici o "
                                         "cancellazione) si è interrotta a metà, e i file della cartella ") +
                          folder;
  if (!record)
    return stopped + QStringLiteral(" non possono essere rimessi a posto: la descrizione della sostituzione non è "
                                    "leggibile.");
  const std::vector<FileMove>& moves = record->moves;
  const std::optional<size_t> made = movesMade(moves);
  const QString movedSince =
      stopped + QStringLiteral(" non possono essere rimessi a posto: alcuni file sono stati spostati nel frattempo.");
  if (!made) return movedSince;
  bool finish = *made == moves.size();
  if (!record->unlisted.isEmpty()) {
    // A deletion stands once its company has left the list, and is undone while it is on it; the
    // list changes only once every rename is on disk.
    const std::optional<ListedCompany> company = listedCompany(dataPath, record->unlisted);
    if (!company)
      return stopped + QStringLiteral(" non possono essere rimessi a posto: l'elenco aziende non è leggibile.");
    if (!company->listed && !finish) return movedSince;
    finish = !company->listed;
  }
  if ((!finish && !undoMoves(moves, *made)) || !dropSwapRecord(folder, moves))
    return stopped + QStringLiteral(" non hanno potuto essere rimessi a posto: riprovare.");
  return std::nullopt;
}

// Whether a job holds the marker of the work folder `folder`, asked without taking it.
bool heldByJob(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder + workMarkerName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

// Moves the files of `moves` into place with `record` written first (its moves made here): the
// new files of `moves` synced, then the files replaced, and those of `alsoSetAside`, moved aside
// into `folder`. A deletion's `unlist` is called once every rename is on disk, before the record
// goes; when it fails the files go back.
bool swapFiles(const std::vector<FileMove>& moves, const QString& folder, SwapRecord record,
               const QStringList& alsoSetAside, const std::function<bool()>& unlist) {
  QStringList replaced;
  for (const QString& file : alsoSetAside)
    if (QFileInfo::exists(file)) replaced << file;
  for (const FileMove& move : moves)
    if (QFileInfo::exists(move.to)) replaced << move.to;
  replaced.removeDuplicates();
  // The files in place go aside first, then the new ones come in: one list, in the order made.
  record.moves = movesInto(replaced, folder);
  record.moves.insert(record.moves.end(), moves.begin(), moves.end());
  const std::vector<FileMove>& swap = record.moves;
  if (!syncNewFiles(moves) || !writeSwapRecord(folder, record)) return false;
  size_t made = 0;
  while (made < swap.size() && !isThere(swap[made].to) && renameFile(swap[made].from, swap[made].to)) ++made;
  // Why a rename failed is the caller's to say: moving the others back looks for files that are
  // not there, which must not put its own reason in place of that one.
  int failure = errno;
  bool done = made == swap.size();
  if (done && unlist) {
    done = syncFoldersOf(swap) && unlist();
    failure = errno;
  }
  if (!done && !undoMoves(swap, made)) { // the record stays: settled later
    errno = failure;
    return false;
  }
  // A record that cannot go leaves a whole set all the same, which settling it keeps.
  dropSwapRecord(folder, swap);
  errno = failure;
  return done;
}

} // namespace

FileRename setFileRename(FileRename rename) { return fileRename.set(std::move(rename)); }

SwapStep setSwapStep(SwapStep step) { return swapStep.set(std::move(step)); }

SwapWatch setSwapWatch(SwapWatch watch) { return swapWatch.set(std::move(watch)); }

WorkFolder::WorkFolder(const QString& dataPath) : dir_(dataPath + QStringLiteral(".lavoro-XXXXXX")) {
  if (!dir_.isValid()) return;
  // Locked under a name of its own first: a marker found by its name is always held while the
  // job lives.
  const QByteArray made = QFile::encodeName(dir_.path() + QStringLiteral("/.in-uso-nuovo"));
  const QByteArray marker = QFile::encodeName(dir_.path() + u'/' + workMarkerName);
  const int fd = ::open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0 && lockMarker(fd) && ::rename(made.constData(), marker.constData()) == 0) {
    marker_ = fd;
    // The marker's entry and the folder's own on disk before anything is written in it: where an
    // entry is kept only once its folder is synced, a power cut could otherwise take the record
    // with the folder while the renames it names stand, or leave a folder without its marker,
    // which would wait as a job's for longer than any job takes to make one.
    nextSwapStep(SwapAct::SyncFolder, dir_.path());
    const bool markerKept = syncFailure(dir_.path()) == 0;
    nextSwapStep(SwapAct::SyncFolder, dataPath);
    if (markerKept && syncFailure(dataPath) == 0) return;
    marker_ = -1;
  }
  if (fd >= 0) ::close(fd);
  dir_.remove();
}

WorkFolder::~WorkFolder() {
  // The folder goes while its marker is still held, so nobody else takes it for left over
  // half-way; one still holding a swap's record keeps the only copy of files set aside, and stays
  // for settleLeftOverWork.
  if (kept_ || isThere(path() + swapRecordName))
    dir_.setAutoRemove(false);
  else
    dir_.remove();
  if (marker_ >= 0) ::close(marker_);
}

bool WorkFolder::keepAs(const QString& folder) {
  if (isThere(path() + swapRecordName) ||
      ::rename(QFile::encodeName(dir_.path()).constData(), QFile::encodeName(folder).constData()) != 0)
    return false;
  kept_ = true;
  QFile::remove(withTrailingSlash(folder) + workMarkerName);
  // The move on disk in both folders, or a power cut could leave the files set aside in neither.
  bool synced = true;
  for (const QString& changed : {QFileInfo(dir_.path()).path(), QFileInfo(folder).path(), folder}) {
    nextSwapStep(SwapAct::SyncFolder, changed);
    synced = syncFailure(changed) == 0 && synced;
  }
  return synced;
}

std::optional<QString> settleLeftOverWork(const QString& dataPath) {
  std::vector<LeftOverFolder> folders = leftOverFolders(dataPath);
  std::optional<QString> unsettled;
  // The companies whose files the swaps moved, none of them open anywhere while they move back; a
  // record that cannot be read may have moved any.
  CompanySet touched;
  bool anyRecord = false;
  for (const LeftOverFolder& folder : folders) {
    if (!isThere(folder.path + swapRecordName)) continue;
    anyRecord = true;
    const std::optional<SwapRecord> record = readSwapRecord(folder.path, dataPath);
    touched.every = touched.every || !record || record->companies.every;
    if (record) touched.codes << record->companies.codes;
  }
  if (anyRecord) {
    const CompaniesTaken taken(dataPath, touched);
    if (taken.refusal()) {
      unsettled = QStringLiteral("Una sostituzione di archivi interrotta ha lasciato gli archivi a metà, e non può "
                                 "essere completata ora: le aziende che tocca non possono essere aperte finché non lo "
                                 "sarà, all'avvio del programma quando le altre postazioni lo avranno chiuso.\n") +
                  *taken.refusal();
    } else {
      for (const LeftOverFolder& folder : folders) {
        if (!isThere(folder.path + swapRecordName)) continue;
        if (std::optional<QString> reason = settleSwap(folder.path, dataPath)) unsettled = reason;
      }
    }
  }
  // A folder whose swap stays unsettled may be the one its new files wait in: none goes.
  if (!unsettled) removeFolders(folders);
  letGo(folders);
  return unsettled;
}

std::optional<QString> unsettledSwapRefusal(const QString& dataPath, const QString& code) {
  const QStringList names = QDir(dataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : names) {
    const QString folder = dataPath + name + u'/';
    // A job at work holds its companies itself, and settles its own swap.
    if (!isWorkFolderName(name) || !isThere(folder + swapRecordName) || heldByJob(folder)) continue;
    const std::optional<SwapRecord> record = readSwapRecord(folder, dataPath);
    if (record && !record->companies.every && !record->companies.codes.contains(code, Qt::CaseInsensitive)) continue;
    return QStringLiteral("L'azienda ") + companyCalled(dataPath, code) +
           QStringLiteral(" non può essere aperta: una sostituzione dei suoi archivi (un ripristino, una ricostruzione "
                          "degli indici, la cancellazione di un anno o la copia dalla versione precedente) si è "
                          "interrotta a metà, e gli archivi sono in parte quelli di prima e in parte quelli nuovi. "
                          "Sarà completata all'avvio del programma, quando le altre postazioni lo avranno chiuso.");
  }
  return std::nullopt;
}

bool moveFilesAllOrNothing(const std::vector<FileMove>& moves, qsizetype* failedAt) {
  for (size_t i = 0; i < moves.size(); ++i) {
    if (QFileInfo::exists(moves[i].to) || !renameFile(moves[i].from, moves[i].to)) {
      for (size_t back = i; back-- > 0;) QFile::rename(moves[back].to, moves[back].from);
      if (failedAt) *failedAt = qsizetype(i);
      return false;
    }
  }
  return true;
}

std::vector<FileMove> movesInto(const QStringList& files, const QString& folder) {
  std::vector<FileMove> moves;
  for (const QString& file : files) moves.push_back({file, folder + QFileInfo(file).fileName()});
  return moves;
}

bool replaceFilesAllOrNothing(const std::vector<FileMove>& moves, const WorkFolder& aside, const CompanySet& companies,
                              const QStringList& alsoSetAside) {
  return swapFiles(moves, aside.path(), {{}, companies, {}}, alsoSetAside, {});
}

bool setCompanyFilesAside(const QStringList& files, const WorkFolder& aside, const QString& code,
                          const std::function<bool()>& unlist) {
  return swapFiles({}, aside.path(), {{}, {.codes = {code}}, code}, files, unlist);
}

} // namespace zenfo
