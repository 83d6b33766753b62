// The files a backup takes, copied as one state of the books before anything is compressed.
//
// Every data file of the set is opened through the engine and copied with the others as one
// state (isam/snapshot.h): what a unit's commit left on all of them, never a registration's
// journal from before its commit beside its due dates from after it, and no file torn by a write
// under way. Each copy keeps its database's bytes and its map; its rollback journal goes in empty,
// as a file at rest has it. A copy with more free pages than a restore takes (backup_entry_limits.h:
// a file emptied of many records keeps their room) is written again without them, its records
// and indexes as they were. The text files (activity logs, backup dates) are copied as they are.
// The copies live in a work folder of the data directory until the snapshot goes; the archive is
// written from them, so other workstations wait only while the bytes are copied.
#pragma once

#include "common/file_replacement.h"
#include "isam/isam.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace zenfo {

class BackupSnapshot {
 public:
  // Copies `files` (full paths of the program's files in `dataPath`) into a work folder of
  // `dataPath`. Another process keeping a file busy past the engine's time-out is waited for
  // again, a few times, before the snapshot gives up.
  BackupSnapshot(const QString& dataPath, const QStringList& files);

  // BackupDone, or BackupCannotCreate (no work folder), or BackupCannotAdd with the file that
  // could not be copied in failedFile() and the engine's status of why in failedStatus(): the
  // file's own (missing, damaged, busy) or its copy's (DiskFull when the disk is full).
  int result() const { return result_; }
  const QString& failedFile() const { return failedFile_; }
  isam::Status failedStatus() const { return failedStatus_; }
  // The copies, under the names of the files they copy, for the archive.
  const QStringList& copies() const { return copies_; }

 private:
  // One data file of the set: its logical name and the disk files the set names of it.
  struct KeyedFile {
    QString logical;       // full path without the extension
    QString isd, isf, ism; // the set's full paths of its disk files, empty for those it leaves out
  };
  // Copies the database files of `group` into `into` as one state; false (result and failed file
  // set) when that could not be done.
  [[nodiscard]] bool copyGroup(const std::vector<const KeyedFile*>& group, const QString& into);
  void fail(const QString& file, isam::Status status);

  WorkFolder folder_;
  int result_ = 0;
  QString failedFile_;
  isam::Status failedStatus_ = isam::Ok;
  QStringList copies_;
};

} // namespace zenfo
