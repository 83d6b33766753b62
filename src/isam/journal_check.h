// The self-check of SQLite's journal writing, run at the engine's first use (journal_check.cpp):
// what it records of a transaction, its judgement, and the scratch files in memory the shim
// (vfs.cpp) opens for it in place of the system's files.
#pragma once

#include "isam/disk_headers.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace isam::detail {

// What the engine saw of one transaction's writing of a journal and its data file, in order
// (the self-check's record, vfs.cpp).
struct JournalEvent {
  enum Kind : uint8_t { JournalWrite, JournalSync, DataWrite } kind = JournalWrite;
  int64_t offset = 0;
  int size = 0;
  unsigned char head[JournalHeader::kSize] = {}; // a journal write's first bytes, as far as it has them
};
// Whether the events show the journal written as the engine relies on (above), in two sections
// at least, the data file written under them.
bool journalWrittenAsRelied(const std::vector<JournalEvent>& events);

// Whether `name` is one of the check's scratch files, which live in memory only.
bool isScratch(const char* name);
// The bytes of the scratch file `name` (none yet: empty).
std::string& scratchBytes(const std::string& name);
// Opens the scratch file `name` into `file`, the room the shim keeps for the system's file.
void openScratch(const char* name, sqlite3_file* file);
// Records a write or a sync of a watched scratch file while the check runs (at other times nothing).
void watch(JournalEvent::Kind kind, const void* buf, int n, sqlite3_int64 off);
// A transaction of two sections at least on a scratch file opened through the VFS named `vfs`
// with the engine's connection settings (`settings`, which the engine's files take: the check
// judges the journal those settings make), watched: whether SQLite writes its journal as the
// engine relies on.
bool journalWritingSeen(const char* vfs, bool (*settings)(sqlite3*));
// Test seam: what the check sees of the transaction before it judges it. It hands back the one it
// replaces.
std::function<void(std::vector<JournalEvent>&)> setJournalEventsSeen(std::function<void(std::vector<JournalEvent>&)> seen);

} // namespace isam::detail
