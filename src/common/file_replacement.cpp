#include "common/file_replacement.h"

#include "common/companies_list.h"
#include "common/company_use.h"
#include "common/data_path.h"
#include "common/program_release.h"
#include "common/whole_file.h"
#include "common/work_folder_name.h"
#include "platform/seam.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <openssl/evp.h>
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

// The system's rename: one step, or nothing and errno. Never a copy in its place (as QFile::rename
// falls back to), which is neither one step nor synced, and may leave half a file behind a kill.
bool systemRename(const QString& from, const QString& to) {
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool renameFile(const QString& from, const QString& to) {
  nextSwapStep(SwapAct::Rename, from, to);
  return fileRename ? fileRename.get()(from, to) : systemRename(from, to);
}

// The marker a live work folder holds locked.
const QString workMarkerName = QStringLiteral(".in-uso");
// A job makes its marker at once: a folder without one that has not changed for this long is
// no job's (a clock apart between workstations by less than that changes nothing).
constexpr qint64 kMarkerlessSeconds = 10 * 60;

// The record of a swap under way, and the name it is written under before it is whole.
const QString swapRecordName = QStringLiteral(".scambio");
const QString swapRecordDraftName = QStringLiteral(".scambio-nuovo");
// A record spells its moves whole, as the workstation that wrote it reaches the data folder: the
// form every version since the digests writes and reads (an office upgrades its workstations one at
// a time, and a record the others cannot read would keep them out of every company). A workstation
// that reaches the folder by another path (another mount point, a link) reads them from the work
// folder they pass through, whose name is the same on every path. One of the first form names no
// companies: it may touch any; one of the second form has no digests of the new files; one of the
// fourth, written for a while by this version only, spells them from the data folder. All of one
// length.
const QByteArray swapRecordHeader = QByteArrayLiteral("scambio di file 3\n");
constexpr int latestSwapRecordForm = 4;  // the latest form this version reads
const QByteArray relativeSwapRecordHeader = QByteArrayLiteral("scambio di file 4\n");
const QByteArray secondSwapRecordHeader = QByteArrayLiteral("scambio di file 2\n");
const QByteArray firstSwapRecordHeader = QByteArrayLiteral("scambio di file 1\n");
const QByteArray companiesLine = QByteArrayLiteral("aziende");
const QByteArray unlistedLine = QByteArrayLiteral("tolta\t");

// What a swap's record holds: its moves, the companies whose files they move, for a company-year
// deletion the company that leaves the list with them, and for each move the digest of the new
// file it brings (empty for a file set aside, and in a record of before the digests).
struct SwapRecord {
  std::vector<FileMove> moves;
  CompanySet companies;
  QString unlisted;
  std::vector<QByteArray> digests;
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

// The file's bytes as a digest (SHA-256, in hexadecimal, as every record holds it), so that a
// settling tells a new file from the one it replaces whatever name either has by then; empty when
// the file cannot be read. A restore hashes every file it brings: the hashing is OpenSSL's, which
// uses the processor's SHA instructions where it has them, several times as fast as Qt's own.
QByteArray digestOf(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool read = hash && EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) == 1;
  std::vector<char> buffer(size_t(256) << 10);
  while (read) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    read = got > 0 && EVP_DigestUpdate(hash.get(), buffer.data(), size_t(got)) == 1;
  }
  ::close(fd);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!read || EVP_DigestFinal_ex(hash.get(), digest, &length) != 1) return {};
  return QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex();
}

// The digest of each move's `from`, read on as many threads as the machine has cores: a restore
// brings hundreds of megabytes, and the hashing is most of what reading them back costs. The
// calling thread hashes beside them, so a system that gives no further thread (its limit of
// threads or of memory reached) leaves the work to the threads it gave, never ends the swap.
std::vector<QByteArray> digestsOf(const std::vector<FileMove>& moves) {
  std::vector<QByteArray> digests(moves.size());
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < moves.size(); i = next++) digests[i] = digestOf(moves[i].from);
  };
  std::vector<std::thread> workers;
  const size_t wanted = std::min<size_t>(moves.size(), size_t(std::max(1, QThread::idealThreadCount())));
  for (size_t i = 1; i < wanted; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& worker : workers) worker.join();
  return digests;
}

// Whether two names hold one file: the same inode (a rename whose source a file system kept) or,
// unless `inodeOnly`, the same bytes.
bool sameFile(const QString& a, const QString& b, bool inodeOnly = false) {
  struct stat first {}, second {};
  if (::lstat(QFile::encodeName(a).constData(), &first) != 0 || ::lstat(QFile::encodeName(b).constData(), &second) != 0)
    return false;
  if (first.st_dev == second.st_dev && first.st_ino == second.st_ino) return true;
  if (inodeOnly || first.st_size != second.st_size) return false;
  const QByteArray digest = digestOf(a);
  return !digest.isEmpty() && digest == digestOf(b);
}

// Every folder a rename of `moves` changed, synced, so that no rename is lost to a power cut once
// the record that tells how to put it right is gone. A folder no longer there (the work folder of
// a job that ended, its new files all moved out or back) has nothing left to keep.
bool syncFoldersOf(const std::vector<FileMove>& moves) {
  QStringList folders;
  for (const FileMove& move : moves)
    for (const QString& path : {move.from, move.to}) folders << QFileInfo(path).path();
  folders.removeDuplicates();
  bool synced = true;
  for (const QString& folder : folders) {
    nextSwapStep(SwapAct::SyncFolder, folder);
    const int failure = syncFailure(folder);
    synced = (failure == 0 || failure == ENOENT) && synced;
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
    if ((errno = syncFailure(move.from)) != 0) return false;
    folders << QFileInfo(move.from).path();
  }
  folders.removeDuplicates();
  for (const QString& folder : folders) {
    nextSwapStep(SwapAct::SyncFolder, folder);
    if ((errno = syncFailure(folder)) != 0) return false;
  }
  return true;
}

// The data folder `dataPath` as the place a record's moves are spelt from: cleaned, with one
// trailing "/".
QString recordBase(const QString& dataPath) { return withTrailingSlash(QDir::cleanPath(dataPath)); }

// `path` spelt from `base` (recordBase), or nothing when it does not lie inside it.
[[nodiscard]] std::optional<QString> spelledFrom(const QString& base, const QString& path) {
  const QString clean = QDir::cleanPath(path);
  if (!clean.startsWith(base) || clean.size() == base.size()) return std::nullopt;
  return clean.mid(base.size());
}

// Whether `name` is a path as a record spells it from the data folder: relative, clean, and never
// out of the folder.
bool isRecordedName(const QString& name) {
  return !name.isEmpty() && !name.startsWith(u'/') && QDir::cleanPath(name) == name && name != u'.' &&
         name != QLatin1String("..") && !name.startsWith(QLatin1String("../"));
}

// Writes `record` into `folder`, its moves spelt from the data folder `dataPath`; false, nothing
// left, when a move lies outside it or the disk refuses.
bool writeSwapRecord(const QString& folder, const QString& dataPath, const SwapRecord& record) {
  QByteArray text = swapRecordHeader + companiesLine;
  if (record.companies.every)
    text += "\t*";
  else
    for (const QString& code : record.companies.codes) text += '\t' + code.toUtf8();
  text += '\n';
  if (!record.unlisted.isEmpty()) text += unlistedLine + record.unlisted.toUtf8() + '\n';
  const QString base = recordBase(dataPath);
  // Spelt as this workstation reaches the folder, as a workstation of an earlier version on it
  // spells and reads its own; a spelling that climbs out and back is written cleaned, for no
  // version reads a path through "..".
  const QString given = withTrailingSlash(dataPath);
  const QString whole = given.contains(QLatin1String("/../")) || given.contains(QLatin1String("/./")) ? base : given;
  for (size_t i = 0; i < record.moves.size(); ++i) {
    const FileMove& move = record.moves[i];
    const std::optional<QString> from = spelledFrom(base, move.from);
    const std::optional<QString> to = spelledFrom(base, move.to);
    if (!from || !to) {
      errno = EXDEV;
      return false;
    }
    for (const QString& path : {*from, *to})
      if (path.contains(u'\t') || path.contains(u'\n')) return false;
    text += QFile::encodeName(whole + *from) + '\t' + QFile::encodeName(whole + *to);
    if (i < record.digests.size() && !record.digests[i].isEmpty()) text += '\t' + record.digests[i];
    text += '\n';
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
  const int failure = syncFailure(folder);
  if (failure == 0) return true;
  // A record the disk did not confirm must not stand for renames made after it: it goes, and the
  // swap is not made. Should a power cut keep it all the same, none of the moves it names was
  // made, and the settling drops it.
  nextSwapStep(SwapAct::Unlink, folder + swapRecordName);
  ::unlink(QFile::encodeName(folder + swapRecordName).constData());
  errno = failure;
  return false;
}

// The record of `folder` gone, once every folder the swap changed is synced. False, the record
// left for the next settling, when a sync fails before it goes; once it is unlinked, true.
[[nodiscard]] bool dropSwapRecord(const QString& folder, const std::vector<FileMove>& moves) {
  if (!syncFoldersOf(moves)) return false;
  nextSwapStep(SwapAct::Unlink, folder + swapRecordName);
  if (::unlink(QFile::encodeName(folder + swapRecordName).constData()) != 0) return false;
  // A record whose removal a power cut undoes names a swap whose files are all where it leaves
  // them, synced: the settling drops it again.
  nextSwapStep(SwapAct::SyncFolder, folder);
  syncFailure(folder);
  return true;
}

// The data folder as the workstation that wrote a record of whole paths spelt it (cleaned, with
// one trailing "/"): what comes before the work folder `ownName` (the record's own) in a path that
// passes through it, or else before another work folder the data folder `dataPath` holds. Every
// swap of the program moves files out of or into a work folder of the data folder, and a work
// folder's name is the same whatever path the folder is reached by. Nothing when no path names one.
[[nodiscard]] std::optional<QString> writersBase(const QStringList& paths, const QString& ownName, const QString& dataPath) {
  const auto before = [&](const auto& isTheFolder) -> std::optional<QString> {
    for (const QString& path : paths) {
      const QStringList parts = QDir::cleanPath(path).split(u'/');
      for (qsizetype i = 1; i + 1 < parts.size(); ++i)
        if (isTheFolder(parts[i])) return withTrailingSlash(parts.mid(0, i).join(u'/'));
    }
    return std::nullopt;
  };
  if (std::optional<QString> base = before([&](const QString& part) { return part == ownName; })) return base;
  return before([&](const QString& part) { return isWorkFolderName(part) && isThere(dataPath + part); });
}

// The record, every path inside `dataPath` and spelt from it as given; nothing when the record is
// not one the program wrote. Its whole paths are read from the data folder as the workstation that
// wrote it spelt it (writersBase: another mount point, a link, "//" or ".." on the way), or, when
// they pass through no work folder, as this one spells it; a path that lies outside makes the
// record unreadable.
[[nodiscard]] std::optional<SwapRecord> readSwapRecord(const QString& folder, const QString& dataPath) {
  QFile file(folder + swapRecordName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = file.readAll();
  const bool first = text.startsWith(firstSwapRecordHeader);
  const bool relative = text.startsWith(relativeSwapRecordHeader);
  const bool withDigests = relative || text.startsWith(swapRecordHeader);
  if ((!first && !withDigests && !text.startsWith(secondSwapRecordHeader)) || !text.endsWith('\n')) return std::nullopt;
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
  static const QRegularExpression digestForm(QStringLiteral("^[0-9a-f]{64}$"));
  QStringList paths;
  for (const QByteArray& line : lines.chopped(1).split('\n')) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 2 && (!withDigests || fields.size() != 3)) return std::nullopt;
    if (fields.size() == 3 && !digestForm.match(QString::fromLatin1(fields[2])).hasMatch()) return std::nullopt;
    paths << QFile::decodeName(fields[0]) << QFile::decodeName(fields[1]);
    record.digests.push_back(fields.value(2));
  }
  const QString base = relative ? QString()
                                : writersBase(paths, QFileInfo(QDir::cleanPath(folder)).fileName(), dataPath)
                                      .value_or(recordBase(dataPath));
  const auto inside = [&](const QString& path) -> std::optional<QString> {
    const std::optional<QString> name = relative ? std::optional<QString>(path) : spelledFrom(base, path);
    if (!name || !isRecordedName(*name)) return std::nullopt;
    return dataPath + *name;
  };
  for (qsizetype i = 0; i < paths.size(); i += 2) {
    const std::optional<QString> from = inside(paths[i]);
    const std::optional<QString> to = inside(paths[i + 1]);
    if (!from || !to) return std::nullopt;
    record.moves.push_back({*from, *to});
  }
  return record;
}

// Where the file a move moves lies once its swap stopped: at its old place, at its new one, at
// both (a rename of which a file system kept the source's folder entry as well as the target's),
// or at neither (lost: one whose file system kept the source's half of it alone).
struct Placed {
  bool atFrom = false;
  bool atTo = false;
  // The file in the place is the one before and the new one alike, byte for byte, with nothing in
  // its set-aside place (a swap put back whose new file went since): it stays, whichever way the
  // swap is settled, and so does what is left of the new file elsewhere.
  bool shared = false;
};

// Each move of `moves` made as far as its file stands at its new place: the first `made` of them.
std::vector<Placed> placedInOrder(size_t moves, size_t made) {
  std::vector<Placed> placed(moves);
  for (size_t i = 0; i < moves; ++i) (i < made ? placed[i].atTo : placed[i].atFrom) = true;
  return placed;
}

// Puts every file of `moves` back in its old place, the last first: a file at both places loses
// its new name, one at its new place alone is renamed back (a work folder a new file came from may
// have gone with its job: it is made again to take it). False when one cannot go back.
bool undoMoves(const std::vector<FileMove>& moves, const std::vector<Placed>& placed) {
  for (size_t back = moves.size(); back-- > 0;) {
    const FileMove& move = moves[back];
    if (placed[back].shared) continue;
    if (placed[back].atTo && placed[back].atFrom) {
      nextSwapStep(SwapAct::Unlink, move.to);
      if (::unlink(QFile::encodeName(move.to).constData()) != 0 && errno != ENOENT) return false;
    } else if (placed[back].atTo) {
      if (isThere(move.from) || !QDir().mkpath(QFileInfo(move.from).path())) return false;
      if (!renameFile(move.to, move.from)) return false;
    }
  }
  return true;
}

// Takes every file of `moves` still at its old place to its new one, in order: a file at both
// loses its old name. A file lost is not there to move (a set-aside file of a swap finished
// without it). False when one cannot move.
bool finishMoves(const std::vector<FileMove>& moves, const std::vector<Placed>& placed) {
  for (size_t i = 0; i < moves.size(); ++i) {
    const FileMove& move = moves[i];
    if (placed[i].shared) continue;
    if (placed[i].atTo && placed[i].atFrom) {
      nextSwapStep(SwapAct::Unlink, move.from);
      if (::unlink(QFile::encodeName(move.from).constData()) != 0 && errno != ENOENT) return false;
    } else if (placed[i].atFrom) {
      if (isThere(move.to)) return false;
      if (!renameFile(move.from, move.to)) return false;
    }
  }
  return true;
}

// Whether `move` sets a file aside into the swap's work folder `folder`.
bool setsAside(const FileMove& move, const QString& folder) { return move.to.startsWith(folder); }

// Whether every move of a stopped swap was made, judged from the files of each: a file set aside
// in the work folder; a new file at its new place and gone from its old one (or the same inode at
// both, a rename of which a file system kept both names), and the file it replaced, if any, in
// the work folder rather than back in its place (nor at both). Equal bytes are not enough: a file
// restored unchanged is its own new one. Each move is looked at, not only the last: a file system
// that does not keep renames in order (strict POSIX allows it, and some shares do) may keep the
// last rename of a swap and lose earlier ones a power cut came before the folders' syncs of.
// Once every move was made, the swap answered done or was about to: whatever its places hold now
// that is neither the file before nor the new one is work saved since.
bool everyMoveMade(const std::vector<FileMove>& moves, const QString& folder, const QHash<QString, size_t>& asideFrom) {
  if (moves.empty()) return false;
  return std::all_of(moves.begin(), moves.end(), [&](const FileMove& move) {
    if (!isThere(move.to)) return false;
    if (setsAside(move, folder)) return true;
    if (isThere(move.from) && !sameFile(move.from, move.to, true)) return false;
    const auto replaced = asideFrom.constFind(move.to);
    return replaced == asideFrom.cend() ||
           (isThere(moves[*replaced].to) && !sameFile(move.to, moves[*replaced].to, true));
  });
}

// Where each file of a stopped swap lies, judged from the files themselves, never from names
// alone: a place may keep one half of a rename and lose the other. Each file set aside is in its
// old place or in the work folder `folder` (at both when they hold the same file); each new file in
// the folder it came from or in its new place, known there by its digest (in a record of before
// the digests, by its name once the file it replaces has gone aside). A place that holds the new
// file byte for byte while nothing is in its set-aside place holds the file of before as well
// (Placed::shared). `made` says whether every move was made (everyMoveMade): a place that then
// holds neither file holds work saved since, the new file's own. Otherwise the first place that
// holds a file that is neither the one before nor the new one (something else put it there since)
// is named in `stray`.
std::vector<Placed> placedFiles(const SwapRecord& record, const QString& folder, QString& stray, bool& made) {
  const std::vector<FileMove>& moves = record.moves;
  std::vector<Placed> placed(moves.size());
  const auto asideMove = [&](size_t i) { return setsAside(moves[i], folder); };
  QHash<QString, size_t> asideFrom;
  for (size_t i = 0; i < moves.size(); ++i)
    if (asideMove(i)) asideFrom.insert(moves[i].from, i);
  made = everyMoveMade(moves, folder, asideFrom);
  // The new files first: a place that holds its new file holds no old one.
  QHash<QString, size_t> newInPlace;
  for (size_t i = 0; i < moves.size(); ++i) {
    if (asideMove(i)) continue;
    placed[i].atFrom = isThere(moves[i].from);
    if (!isThere(moves[i].to)) continue;
    const QByteArray digest = record.digests.size() > i ? record.digests[i] : QByteArray();
    const auto replaced = asideFrom.constFind(moves[i].to);
    placed[i].atTo = !digest.isEmpty() ? digestOf(moves[i].to) == digest
                                       : replaced == asideFrom.cend() || isThere(moves[*replaced].to);
    if (placed[i].atTo) newInPlace.insert(moves[i].to, i);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (!asideMove(i)) continue;
    placed[i].atTo = isThere(moves[i].to);
    if (!isThere(moves[i].from)) continue;
    if (const auto newOne = newInPlace.constFind(moves[i].from); newOne != newInPlace.cend()) {
      if (!placed[i].atTo) placed[i].atFrom = placed[i].shared = placed[*newOne].shared = true;
      continue;
    }
    // Once every move was made, only the same inode is the file before (a rename that kept both
    // names): equal bytes may be work saved since.
    if (!sameFile(moves[i].from, moves[i].to, made)) {
      if (made) continue;
      if (placed[i].atTo) {
        stray = moves[i].from;
        return placed;
      }
    }
    placed[i].atFrom = true;
  }
  // A new place that holds something other than its new file holds the file it replaces, still
  // to go aside, or, once every move was made, the new file changed by work saved since.
  for (size_t i = 0; i < moves.size(); ++i) {
    if (asideMove(i) || placed[i].atTo || !isThere(moves[i].to)) continue;
    const auto replaced = asideFrom.constFind(moves[i].to);
    if (replaced != asideFrom.cend() && placed[*replaced].atFrom) continue;
    if (made) {
      placed[i].atTo = true;
      continue;
    }
    stray = moves[i].to;
    return placed;
  }
  return placed;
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

// How a stopped swap is settled: its record, where its files lie, and whether it is finished
// (every file taken to its new place) or undone (every file put back).
struct SwapPlan {
  SwapRecord record;
  std::vector<Placed> placed;
  bool finish = false;
};

QString stoppedSwap(const QString& folder) {
  return QStringLiteral("Una sostituzione di archivi (ripristino, ricostruzione degli indici, cancellazione o copia "
                        "dalla versione precedente) si è interrotta a metà, e i file della cartella ") +
         folder + QStringLiteral(" non possono essere rimessi a posto: ");
}

// Whether the record in `folder` is of a form later than any this version writes or reads ("scambio
// di file 5" and on): a newer version of the program, on another workstation sharing the data
// folder, left it, and settles it itself.
bool writtenByANewerVersion(const QString& folder) {
  QFile file(folder + swapRecordName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  static const QRegularExpression form(QStringLiteral("^scambio di file (\\d{1,6})\n"));
  const QRegularExpressionMatch header = form.match(QString::fromLatin1(file.read(64)));
  return header.hasMatch() && header.captured(1).toInt() > latestSwapRecordForm;
}

// The settling of the swap recorded in `folder`, judged from its files: finished when every move
// was made (whatever work was saved in its places since), undone while every file set aside is
// found (a deletion is undone while its company is listed, and stands once it is not), finished
// when a file set aside is lost, or found only as the new one, but every new file is found.
// Nothing, with the reason in Italian and what to do in `reason`, when it cannot be settled: its
// record cannot be read, a place of a swap not made whole holds a file that is neither the one
// before nor the new one, or files are lost both ways.
[[nodiscard]] std::optional<SwapPlan> planSwap(const QString& folder, const QString& dataPath, QString& reason) {
  std::optional<SwapRecord> record = readSwapRecord(folder, dataPath);
  if (!record && (writtenByANewerVersion(folder) || !newerReleaseNotice(dataPath).isEmpty())) {
    reason = stoppedSwap(folder) +
             QStringLiteral("la descrizione della sostituzione (%1) è stata scritta da una versione più recente del "
                            "programma, che questa postazione non sa leggere. Aggiornare il programma su questa "
                            "postazione, oppure lasciare che la postazione già aggiornata riavvii il programma: "
                            "la sostituzione sarà completata da quella.")
                 .arg(folder + swapRecordName);
    return std::nullopt;
  }
  if (!record) {
    reason = stoppedSwap(folder) +
             QStringLiteral("la descrizione della sostituzione (%1) non è leggibile. Controllare il disco e riavviare "
                            "il programma; se resta illeggibile, rivolgersi all'assistenza.")
                 .arg(folder + swapRecordName);
    return std::nullopt;
  }
  SwapPlan plan{std::move(*record), {}, false};
  const std::vector<FileMove>& moves = plan.record.moves;
  QString stray;
  bool made = false;
  plan.placed = placedFiles(plan.record, folder, stray, made);
  if (!stray.isEmpty()) {
    reason = stoppedSwap(folder) + QStringLiteral("alcuni file sono stati spostati nel frattempo (%1 non è né il file "
                                                  "di prima né quello nuovo). Spostarlo altrove e riavviare il "
                                                  "programma.")
                                       .arg(stray);
    return std::nullopt;
  }
  bool allMade = true;
  bool newLost = false;
  bool shared = false;
  QStringList oldLost;
  for (size_t i = 0; i < moves.size(); ++i) {
    allMade = allMade && plan.placed[i].atTo;
    shared = shared || plan.placed[i].shared;
    if (plan.placed[i].atFrom || plan.placed[i].atTo) continue;
    if (setsAside(moves[i], folder))
      oldLost << moves[i].from;
    else
      newLost = true;
  }
  if (!plan.record.unlisted.isEmpty()) {
    // A deletion stands once its company has left the list, and is undone while it is on it.
    const std::optional<ListedCompany> company = listedCompany(dataPath, plan.record.unlisted);
    if (!company) {
      reason = stoppedSwap(folder) + QStringLiteral("l'elenco aziende non è leggibile. Controllare il disco e "
                                                    "riavviare il programma.");
      return std::nullopt;
    }
    plan.finish = !company->listed;
  } else {
    // A swap whose every move was made is finished whatever was saved since, or lost; one that
    // found a file of before only in the new one's place keeps that place new: it is finished
    // whenever every new file is found.
    plan.finish = made || allMade || ((!oldLost.isEmpty() || shared) && !newLost);
  }
  if (!plan.finish && !oldLost.isEmpty()) {
    reason = stoppedSwap(folder) +
             QStringLiteral("non si trovano più, né come erano prima né nuovi, i file %1. Rimetterne al loro posto una "
                            "copia (da un backup) e riavviare il programma.")
                 .arg(oldLost.join(QStringLiteral(", ")));
    return std::nullopt;
  }
  return plan;
}

// Finishes or undoes the swap recorded in `folder`; the reason in Italian when it cannot.
[[nodiscard]] std::optional<QString> settleSwap(const QString& folder, const QString& dataPath) {
  QString reason;
  const std::optional<SwapPlan> plan = planSwap(folder, dataPath, reason);
  if (!plan) return reason;
  const std::vector<FileMove>& moves = plan->record.moves;
  if (!(plan->finish ? finishMoves(moves, plan->placed) : undoMoves(moves, plan->placed)) ||
      !dropSwapRecord(folder, moves))
    return stoppedSwap(folder) + QStringLiteral("il disco non ha permesso di spostarli o di registrarli. Controllare "
                                                "il disco e riavviare il programma.");
  return std::nullopt;
}

// Whether the work folder `folder` holds anything but its marker.
bool holdsFiles(const QString& folder) {
  const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  return std::any_of(names.cbegin(), names.cend(), [](const QString& name) { return name != workMarkerName; });
}

// Whether a swap's record in a work folder of `dataPath` names a file in its work folder `name`:
// a record that cannot be read may name any.
bool namedBySwapRecord(const QString& dataPath, const QString& name) {
  const QString folder = dataPath + name + u'/';
  const QStringList names = QDir(dataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& other : names) {
    if (other == name || !isWorkFolderName(other) || !isThere(dataPath + other + u'/' + swapRecordName)) continue;
    const std::optional<SwapRecord> record = readSwapRecord(dataPath + other + u'/', dataPath);
    if (!record) return true;
    for (const FileMove& move : record->moves)
      if (move.from.startsWith(folder) || move.to.startsWith(folder)) return true;
  }
  return false;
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
bool swapFiles(const std::vector<FileMove>& moves, const WorkFolder& aside, SwapRecord record,
               const QStringList& alsoSetAside, const std::function<bool()>& unlist) {
  const QString folder = aside.path();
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
  if (!syncNewFiles(moves)) return false;
  // Each new file known by its bytes, so that a settling tells it from the file it replaces.
  record.digests.assign(replaced.size(), QByteArray());
  const std::vector<QByteArray> digests = digestsOf(moves);
  for (const QByteArray& digest : digests) {
    if (digest.isEmpty()) return false;
    record.digests.push_back(digest);
  }
  if (!writeSwapRecord(folder, aside.dataPath(), record)) return false;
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
  if (!done && !undoMoves(swap, placedInOrder(swap.size(), made))) { // the record stays: settled later
    errno = failure;
    return false;
  }
  // A record that cannot go (a folder's sync failed) stays beside a whole set, the new one when
  // the swap is done and the one before otherwise, which the next settling finds so, keeps, and
  // drops the record: the answer stays the swap's, and a swap said done is never undone. Why one
  // was not done stays the first failure's.
  if (!dropSwapRecord(folder, swap) && failure == 0) failure = EIO;
  errno = failure;
  return done;
}

} // namespace

FileRename setFileRename(FileRename rename) { return fileRename.set(std::move(rename)); }

SwapStep setSwapStep(SwapStep step) { return swapStep.set(std::move(step)); }

SwapWatch setSwapWatch(SwapWatch watch) { return swapWatch.set(std::move(watch)); }

WorkFolder::WorkFolder(const QString& dataPath)
    : dir_(dataPath + QStringLiteral(".lavoro-XXXXXX")), dataPath_(dataPath) {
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
  // half-way; one still holding a swap's record keeps the only copy of files set aside, and one
  // holding new files that a record names (a swap that could not be put back, or whose record
  // could not go) may hold the only copy of a file the settling brings in: both stay for
  // settleLeftOverWork.
  if (kept_ || isThere(path() + swapRecordName) || (holdsFiles(path()) && namedBySwapRecord(dataPath_, ownName())))
    dir_.setAutoRemove(false);
  else
    dir_.remove();
  if (marker_ >= 0) ::close(marker_);
}

QString WorkFolder::ownName() const { return QFileInfo(dir_.path()).fileName(); }

Keeping WorkFolder::keepAs(const QString& folder) {
  if (isThere(path() + swapRecordName) ||
      ::rename(QFile::encodeName(dir_.path()).constData(), QFile::encodeName(folder).constData()) != 0)
    return Keeping::NotKept;
  kept_ = true;
  QFile::remove(withTrailingSlash(folder) + workMarkerName);
  // The move on disk in both folders, or a power cut could leave the files set aside in neither.
  bool synced = true;
  for (const QString& changed : {QFileInfo(dir_.path()).path(), QFileInfo(folder).path(), folder}) {
    nextSwapStep(SwapAct::SyncFolder, changed);
    synced = syncFailure(changed) == 0 && synced;
  }
  return synced ? Keeping::Kept : Keeping::Unconfirmed;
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
    // One that no start can settle says why, and what to do.
    QString reason;
    if (!planSwap(folder, dataPath, reason))
      return QStringLiteral("L'azienda ") + companyCalled(dataPath, code) + QStringLiteral(" non può essere aperta.\n") +
             reason;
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
      for (size_t back = i; back-- > 0;) systemRename(moves[back].to, moves[back].from);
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
  return swapFiles(moves, aside, {{}, companies, {}, {}}, alsoSetAside, {});
}

bool setCompanyFilesAside(const QStringList& files, const WorkFolder& aside, const QString& code,
                          const std::function<bool()>& unlist) {
  return swapFiles({}, aside, {{}, {.codes = {code}}, code, {}}, files, unlist);
}

} // namespace zenfo
