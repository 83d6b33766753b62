// Whole files moved as one: jobs that make, remove or replace several files at once (a new
// company, the next year, a restore, a saved certification) build into a work folder of the data
// directory and move the result into place, so that a failure half-way leaves the files as they
// were.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

namespace zenfo {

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

 private:
  QTemporaryDir dir_;
  int marker_ = -1;
};

// What a job killed half-way left in `dataPath`, put right before anything else reads the files:
// each swap whose record a work folder no job holds keeps (replaceFilesAllOrNothing) is finished
// when all its new files are in place and undone otherwise, with every company of the folder
// taken to this workstation meanwhile; then the work folders left over go: those (".lavoro-" and
// six letters or digits, the name WorkFolder gives) whose marker nobody locks, or without a marker
// (a job killed before it made its marker, or a program of before the markers) and left unchanged
// for longer than any job takes to make its marker; anything of another name stays, and so does a
// folder a job holds. Nothing, or the reason in Italian why a recorded swap could not be settled:
// its folder and every other work folder then stay as they are, and the swap is tried again next
// time.
std::optional<QString> settleLeftOverWork(const QString& dataPath);

struct FileMove {
  QString from;
  QString to;
};

// Renames the files in order; a target that exists already is a failure, never replaced. On a
// failure every file moved so far is moved back and false is returned with the index of the move
// that failed.
bool moveFilesAllOrNothing(const std::vector<FileMove>& moves, qsizetype* failedAt = nullptr);

// The moves that take `files` (full paths) into `folder`, keeping their names.
std::vector<FileMove> movesInto(const QStringList& files, const QString& folder);

// Renames each move's `from` to its `to`, replacing what is there. The files replaced are first
// moved into `asideFolder` (on the same file system); when any rename fails every file goes back
// where it was and false is returned. What was set aside stays in `asideFolder`. The files of
// `alsoSetAside` that exist go aside too: the disk files of a keyed file that the new set does
// not bring (a stale journal must never be replayed over restored records).
//
// A kill or a power cut may stop it between any two renames, leaving neither set whole; so before
// the first rename every move is written down in the record ".scambio" of `asideFolder`, synced
// with its folder, and the record goes only once every rename is synced. A folder holding a
// record is never removed as left over: settleLeftOverWork finishes or undoes the swap first.
bool replaceFilesAllOrNothing(const std::vector<FileMove>& moves, const QString& asideFolder,
                              const QStringList& alsoSetAside = {});

// Test seam: the rename that puts one file in its new place (a file moved aside, or into place);
// true when it was made. Moving files back after a failure always uses the plain rename. Returns
// the previous one (empty: the plain rename).
using FileRename = std::function<bool(const QString& from, const QString& to)>;
FileRename setFileRename(FileRename rename);

// Test seam: called before each step of a swap that a kill could fall between (each write and
// sync of its record, each rename, a move back included, each sync of a folder), so that a test
// can end the process there; settling a swap takes the same steps. Returns the previous one.
using SwapStep = std::function<void()>;
SwapStep setSwapStep(SwapStep step);

} // namespace zenfo
