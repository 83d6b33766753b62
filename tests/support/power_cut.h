// What a power cut in the middle of a job's file swap may leave on disk. The job runs once, in a
// child process that tells each step of its swap (common/file_replacement.h) before taking it and
// waits meanwhile, while what `root` holds is recorded: a file the job made by a link (a job
// replaces files by renames, it never writes into one it made once its swap began, and a link
// keeps what the file held then), one that was there before by a copy of each of its versions (a
// job may write into those in place, as a deletion does into the companies list). Then, for each
// step, what the job had left
// just before it is laid out again in `root`, and from the steps taken the states a power loss at
// that moment may leave are built on disk in turn:
// - a file is kept whole once synced; a file made since the job began and not synced may read
//   empty (delayed allocation writes its data late);
// - a rename, or the removal of a swap's record, stands once both its folders were synced after
//   it; until then it may be undone, the later ones first (the file system's journal keeps their
//   order): with N such renames, N+1 states, from none undone to all; where the file system need
//   not keep their order (keepRenamesInAnyOrder: strict POSIX, some shares), also each alone and
//   each two that name one place, the later ones standing;
// - a folder entry the job made (a new file where it was made, a work folder) is kept only once
//   its folder was synced with it there, as POSIX asks; until then it may be lost, with whatever
//   the folder holds, alone or with every other such entry, in each of those states. A rename is
//   taken as one step, never as a target lost with its source gone.
// A data file the engine wrote is counted unsynced unless the swap synced it: more loss than a
// power cut brings, never less. States that come out the same, file for file, are checked once.
// The states are those a kill of the job before each step leaves, as a child ended there would,
// each file known by the inode the job knew it by.
#pragma once

#include "common/file_replacement.h"

#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <sys/types.h>
#include <vector>

namespace zenfo::test {

class PowerCuts {
 public:
  // `root`: the folder the job works in (the data folder, work folders and all); `keep`: names
  // under it that are never recorded, copied or replaced (a lock file this process holds locks on).
  explicit PowerCuts(QString root, QStringList keep = {});
  ~PowerCuts();
  PowerCuts(const PowerCuts&) = delete;
  PowerCuts& operator=(const PowerCuts&) = delete;

  // The swap steps the job takes when left to finish, in a child process.
  int stepsOf(const std::function<void()>& job);

  // Runs the job from what `root` holds now, in a child process, to its end, recording what `root`
  // held before each step of its swap; then for each step `at` picks (every one when none), lays
  // out what the job had left just before it and builds in `root`, one after another, each state a
  // power cut at that moment may leave (the kill's own first) that no earlier cut of this object
  // built already, calling `check` with its description. At least one state is checked for each
  // step picked, and `root` is left in the last state checked. A check may do anything to `root`
  // but write into its files in place: the states after it share them by links, and such a write
  // is reported as a failure. Stops after a step whose states failed a check. Returns the steps
  // the job took.
  int cutAtEachStep(const std::function<void()>& job, const std::function<void(const char* state)>& check,
                    const std::function<bool(int step, int steps)>& at = {});

  // From now on the cuts also build the states of a file system that keeps a rename while losing
  // an earlier one not yet synced (see above).
  void keepRenamesInAnyOrder() { anyOrder_ = true; }

  // Copies what `root` holds into `folder`, and puts it back from there as it was.
  void save(const QString& folder) const { copyTree(root_, folder); }
  void putBack(const QString& folder) const {
    clearRoot();
    copyTree(folder, root_);
  }

 private:
  struct Done {
    SwapAct act;
    QString path;
    QString to;
    ino_t inode = 0;
    QString copy;  // what a removed record held, beside the log
    std::set<std::pair<QString, ino_t>> listed;  // a synced folder's entries at its sync
  };
  // An entry of `root` as recorded: the inode the job knew it by, and for a file its link kept.
  struct Recorded {
    ino_t inode = 0;
    mode_t mode = 0;
    int kept = -1;  // the file's link, in `kept_`; -1 for a folder
  };
  using Recording = std::map<QString, Recorded>;  // by path under `root`, clean
  struct Kept {
    QString path;  // the link or the copy, beside `root`
    bool copied = false;
    off_t size = 0;
    timespec modified{}, changed{};  // the file's, when kept
    QByteArray digest;  // of what it held when kept
  };
  struct Cut;  // one step's cut: what the job left, and the states built from it
  // What `root` holds now; `before` when the job has not begun.
  [[nodiscard]] Recording record(bool before);
  static std::vector<Done> readLog(const QString& log);
  void layRecording(const Recording& recording) const;
  void expectKeptAsRecorded(bool byContents) const;
  void copyTree(const QString& from, const QString& to) const;
  void clearRoot() const;

  QString root_;
  QStringList keep_;
  std::unique_ptr<QTemporaryDir> links_;  // the recorded files' links, beside `root`
  std::vector<Kept> kept_;
  std::map<ino_t, int> keptByInode_;
  std::set<QByteArray> seen_;  // the states checked so far
  bool anyOrder_ = false;
};

}  // namespace zenfo::test
