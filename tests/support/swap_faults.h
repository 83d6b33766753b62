// A disk or a share that fails a step of a job's file swap (common/file_replacement.h): one sync
// of a folder answered EIO, or every rename from one on refused as the system refuses it. The job
// runs in a child process with the fault installed, so that nothing of it stays in the test.
#pragma once

#include "common/file_replacement.h"
#include "common/whole_file.h"
#include "support/other_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace zenfo::test {

// What a job takes through its swaps when nothing fails.
struct SwapSteps {
  int folderSyncs = 0;
  int renames = 0;  // those that put a file in its place or aside (the record's own are not)
  int folderSyncsAfterMoves = 0;  // the last of the folder syncs, those after the last such rename
};

// The steps of `job`, run to its end in a child process.
inline SwapSteps swapStepsOf(const std::function<void()>& job) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = runElsewhere([&] {
    ::close(fds[0]);
    SwapSteps steps;
    setFileRename([&](const QString& from, const QString& to) {
      ++steps.renames;
      steps.folderSyncsAfterMoves = 0;
      return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    });
    setSwapWatch([&](SwapAct act, const QString&, const QString&) {
      steps.folderSyncs += act == SwapAct::SyncFolder;
      steps.folderSyncsAfterMoves += act == SwapAct::SyncFolder;
    });
    job();
    return ::write(fds[1], &steps, sizeof steps) == ssize_t(sizeof steps) ? 0 : 1;
  });
  ::close(fds[1]);
  SwapSteps steps;
  const bool read = ::read(fds[0], &steps, sizeof steps) == ssize_t(sizeof steps);
  ::close(fds[0]);
  EXPECT_EQ(exitCodeOf(child), 0);
  EXPECT_TRUE(read);
  return steps;
}

// Runs `job` in a child process after `fault` installed its seams; whether the job said it was done.
inline bool doneWith(const std::function<void()>& fault, const std::function<bool()>& job) {
  const pid_t child = runElsewhere([&] {
    fault();
    return job() ? 0 : 1;
  });
  const int code = exitCodeOf(child);
  EXPECT_TRUE(code == 0 || code == 1) << code;
  return code == 0;
}

// The disk answers EIO to the `nth` sync of a folder (from 0) a swap takes, once.
inline void failFolderSync(int nth) {
  auto syncs = std::make_shared<int>(0);
  auto failNext = std::make_shared<bool>(false);
  setSwapWatch([=](SwapAct act, const QString&, const QString&) {
    *failNext = act == SwapAct::SyncFolder && (*syncs)++ == nth;
  });
  setSyncFault([=](const QString&) { return std::exchange(*failNext, false) ? EIO : 0; });
}

// Every rename of a swap from the `nth` (from 0) on is refused with `error`, as a share may refuse
// it, the moves back included; those before it are made. With `only`, the `nth` alone is refused.
inline void failRenamesFrom(int nth, int error, bool only = false) {
  auto renames = std::make_shared<int>(0);
  setFileRename([=](const QString& from, const QString& to) {
    const int rename = (*renames)++;
    if (only ? rename == nth : rename >= nth) {
      errno = error;
      return false;
    }
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
  });
}

// The `nth` rename of a swap (from 0) is refused with `error`, every other one made.
inline void failRename(int nth, int error) { failRenamesFrom(nth, error, true); }

// The `nth` rename of a swap (from 0) is refused with `error`, and the disk answers EIO to the
// first sync of a folder after it: the files are moved back, and the record cannot go.
inline void failRenameThenSync(int nth, int error) {
  auto renames = std::make_shared<int>(0);
  auto refused = std::make_shared<bool>(false);
  auto failNext = std::make_shared<bool>(false);
  setFileRename([=](const QString& from, const QString& to) {
    if ((*renames)++ == nth) {
      *refused = true;
      errno = error;
      return false;
    }
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
  });
  setSwapWatch([=](SwapAct act, const QString&, const QString&) { *failNext = act == SwapAct::SyncFolder && *refused; });
  setSyncFault([=](const QString&) {
    if (!*failNext) return 0;
    *failNext = *refused = false;
    return EIO;
  });
}

// The removal of a swap's record refused, as a disk may refuse it: the record is taken out of its
// name just before and a folder put there (which unlink refuses); `putBackRefusedRecords` puts
// it back once the job has ended, so that the record stays where it was, as it would.
inline void failRecordRemoval() {
  setSwapWatch([](SwapAct act, const QString& path, const QString&) {
    if (act != SwapAct::Unlink || !path.endsWith("/.scambio")) return;
    const QByteArray name = QFile::encodeName(path);
    if (::rename(name.constData(), (name + "-rifiutato").constData()) != 0 || ::mkdir(name.constData(), 0700) != 0)
      ::_exit(5);
  });
}
inline void putBackRefusedRecords(const QString& dataPath) {
  for (const QString& folder : QDir(dataPath).entryList({".lavoro-*"}, QDir::Dirs | QDir::Hidden)) {
    const QByteArray name = QFile::encodeName(dataPath + folder + "/.scambio");
    if (QFileInfo::exists(dataPath + folder + "/.scambio-rifiutato") &&
        (::rmdir(name.constData()) != 0 || ::rename((name + "-rifiutato").constData(), name.constData()) != 0))
      ::_exit(6);
  }
}

} // namespace zenfo::test
