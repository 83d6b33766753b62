// What a power cut in the middle of a job's file swap may leave on disk. The job runs in a child
// process that tells each step of its swap (common/file_replacement.h) before taking it and ends
// before the chosen one; from the steps taken the states a power loss at that moment may leave are
// built on disk in turn:
// - a file is kept whole once synced; a file made since the job began and not synced may read
//   empty (delayed allocation writes its data late);
// - a rename, or the removal of a swap's record, stands once both its folders were synced after
//   it; until then it may be undone, the later ones first (the file system's journal keeps their
//   order): with N such renames, N+1 states, from none undone to all;
// - a folder entry the job made (a new file where it was made, a work folder) is kept only once
//   its folder was synced with it there, as POSIX asks; until then it may be lost, with whatever
//   the folder holds, alone or with every other such entry, in each of those states. A rename is
//   taken as one step, never as a target lost with its source gone.
// A data file the engine wrote is counted unsynced unless the swap synced it: more loss than a
// power cut brings, never less. States that come out the same, file for file, are checked once.
#pragma once

#include "common/file_replacement.h"

#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QTemporaryDir>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <sys/types.h>
#include <vector>

namespace zenfo::test {

class PowerCuts {
 public:
  // `root`: the folder the job works in (the data folder, work folders and all); `keep`: names
  // under it that are never copied or replaced (a lock file this process holds locks on).
  explicit PowerCuts(QString root, QStringList keep = {});

  // The swap steps the job takes when left to finish, in a child process.
  int stepsOf(const std::function<void()>& job);

  // Runs the job in a child process ended before its swap step `step`, then builds in `root`, one
  // after another, each state a power cut at that moment may leave (the kill's own first) that no
  // earlier call of this object built already, and calls `check` with its description; a check
  // must leave `root` as it found it or settled. `root` is left in the last state checked, and at
  // least one state is checked each time. The states of a step share the files the job left by
  // links (kept in a folder beside `root` meanwhile): a check may rename or remove them but not
  // write into them in place, which is reported as a failure.
  void cutAt(int step, const std::function<void()>& job, const std::function<void(const char* state)>& check);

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
    QString copy;  // what a removed record held
    std::set<std::pair<QString, ino_t>> listed;  // a synced folder's entries at its sync
  };
  struct Cut;  // one step's cut: what the job left, and the states built from it
  std::vector<Done> run(int stopAt, const std::function<void()>& job);
  std::set<ino_t> inodes() const;
  void copyTree(const QString& from, const QString& to) const;
  void clearRoot() const;

  QString root_;
  QStringList keep_;
  QTemporaryDir removedRecords_;
  std::set<QByteArray> seen_;  // the states checked so far
};

}  // namespace zenfo::test
