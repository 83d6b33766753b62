// Whole files moved as one: jobs that make, remove or replace several files at once (a new
// company, the next year, a restore, a saved certification) build into a work folder of the data
// directory and move the result into place, so that a failure half-way leaves the files as they
// were.
#pragma once

#include "common/company_use.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

// How a work folder's keepAs went: kept and on disk; kept, a sync of its move failed (the files are
// there, a power cut could still take the move back); not kept.
enum class [[nodiscard]] Keeping { Kept, Unconfirmed, NotKept };

// A folder inside the data directory (so moves out of it are renames on one file system),
// removed with whatever is left in it when it goes. It is named ".lavoro-" and six letters or
// digits, and holds a marker file locked for as long as the folder lives, so that a folder left
// by a job that was killed can be told from one a job on another workstation is using.
class WorkFolder {
 public:
  explicit WorkFolder(const QString& dataPath);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  bool isValid() const { return dir_.isValid() && marker_ >= 0; }
  QString path() const { return dir_.path() + u'/'; }
  // The data directory it was made in, as given.
  const QString& dataPath() const { return dataPath_; }
  // Keeps what the folder holds as `folder` (an empty folder or none, on the same file system),
  // without its marker: files set aside for the operator, the move synced in both folders.
  // Refused while it holds a swap's record (NotKept: the folder stays as it was); Unconfirmed when
  // the move was made but a sync after it failed.
  [[nodiscard]] Keeping keepAs(const QString& folder);

 private:
  // Its name in the data directory.
  QString ownName() const;

  QTemporaryDir dir_;
  QString dataPath_;
  int marker_ = -1;
  bool kept_ = false;
};

// What a job killed half-way left in `dataPath`, put right before anything else reads the files:
// each swap whose record a work folder no job holds keeps (replaceFilesAllOrNothing) is finished
// when all its new files are in place and undone otherwise (a company-year deletion stands when
// the company has left the list, and is undone while it is listed), with the companies the records
// name taken to this workstation meanwhile; then the work folders left over go: those (".lavoro-"
// and six letters or digits, the name WorkFolder gives) whose marker nobody locks, or without a
// marker (a job killed before it made its marker, or a program of before the markers) and left
// unchanged for longer than any job takes to make its marker; anything of another name stays, and
// so does a folder a job holds. Nothing, or the reason in Italian why a recorded swap could not be
// settled: its folder and every other work folder then stay as they are, and the swap is tried
// again next time.
[[nodiscard]] std::optional<QString> settleLeftOverWork(const QString& dataPath);

// Nothing when the company `code` of `dataPath` may be opened; the reason in Italian when a swap
// that touches it was left unsettled (its record in a work folder no job holds): its files may be
// half old and half new, and what is saved there would be undone when the swap is settled.
[[nodiscard]] std::optional<QString> unsettledSwapRefusal(const QString& dataPath, const QString& code);

struct FileMove {
  QString from;
  QString to;
};

// Renames the files in order; a target that exists already is a failure, never replaced. On a
// failure every file moved so far is moved back and false is returned with the index of the move
// that failed.
[[nodiscard]] bool moveFilesAllOrNothing(const std::vector<FileMove>& moves, qsizetype* failedAt = nullptr);

// The moves that take `files` (full paths) into `folder`, keeping their names.
std::vector<FileMove> movesInto(const QStringList& files, const QString& folder);

// Renames each move's `from` to its `to`, replacing what is there. The files replaced are first
// moved into `aside` (a work folder, so that a swap it leaves unsettled is found); when any rename
// fails every file goes back where it was and false is returned. What was set aside stays in
// `aside`. The files of `alsoSetAside` that exist go aside too: the disk files of a keyed file
// that the new set does not bring (a stale journal must never be replayed over restored records).
// `companies` are those whose files the swap moves: none of them opens while it is unsettled.
//
// A kill or a power cut may stop it between any two renames, leaving neither set whole; so every
// new file is synced before anything moves, then every move is written down in the record
// ".scambio" of `aside` (in the form every version reads, whole paths a workstation reaching the
// folder by another path reads from the work folder they pass through), synced with its folder, and the record goes only once every folder
// the renames changed is synced. A power cut at any moment thus leaves the record beside files it
// can put right, or every file whole in its new place. A folder holding a record is never removed
// as left over, nor a work folder holding files a record names (the new files of a swap that could
// not be put back): settleLeftOverWork finishes or undoes the swap first.
//
// Once every rename is made the swap is done, and says so even when the syncs after it or the
// record's removal fail: the record then stays beside the new set, the company is worked on, and
// what is saved changes the new files in place. The settling knows such a swap from its files, with
// no mark of its own that could fail in turn (and records of before it are known the same way):
// every move made (each new file gone from where it came and at its new place, the file it
// replaced in the work folder, each file set aside there), each judged from its own files, for a
// file system need not keep renames in order (a power cut may keep the last and lose an earlier
// one whose folders were not yet synced); it is then finished, never undone or refused, a place
// holding neither the file before nor the new one taken as the new one with the work saved since.
// A swap not made whole that failed and could not be put back (a share refusing renames, a sync
// failing after the move back) is settled the same way: each file found where it is, one equal
// byte for byte to its new one with nothing in its set-aside place counting as both.
[[nodiscard]]
bool replaceFilesAllOrNothing(const std::vector<FileMove>& moves, const WorkFolder& aside, const CompanySet& companies,
                              const QStringList& alsoSetAside = {});

// Moves `files` of the company `code` into `aside` as a swap with nothing in their place, then
// calls `unlist`, which takes the company off the companies list; the swap's record goes only once
// it has, so that a kill or a power cut at any step is settled from the list: a company still
// listed gets all its files back, one no longer listed keeps none. When `unlist` fails the files
// go back. False, with every file in its place, when the deletion was not made; a move back that
// fails leaves the record, and the files in `aside` for the next settling.
[[nodiscard]] bool setCompanyFilesAside(const QStringList& files, const WorkFolder& aside, const QString& code,
                                        const std::function<bool()>& unlist);

// Test seam: the rename that puts one file in its new place (a file moved aside, or into place),
// or back after a failure, or settles a swap; true when it was made. Returns the previous one
// (empty: the plain rename).
using FileRename = std::function<bool(const QString& from, const QString& to)>;
FileRename setFileRename(FileRename rename);

// Test seam: called before each step of a swap that a kill could fall between (each write and
// sync of its record, each sync of a new file, each rename, a move back included, each sync of a
// folder, the record's removal), so that a test can end the process there; settling a swap takes
// the same steps. Returns the previous one.
using SwapStep = std::function<void()>;
SwapStep setSwapStep(SwapStep step);

// Test seam: told of each such step before it is taken, with what it does and to which path, so
// that a test can build what a power cut at that step may leave on disk. Returns the previous one.
enum class SwapAct { WriteFile, SyncFile, SyncFolder, Rename, Unlink };
using SwapWatch = std::function<void(SwapAct act, const QString& path, const QString& to)>;
SwapWatch setSwapWatch(SwapWatch watch);

} // namespace zenfo
