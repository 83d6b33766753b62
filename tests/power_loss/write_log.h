// What a power cut may leave of the files in one folder, built from the system calls the engine
// (and SQLite under it) really made: this test program's own write, pwrite, ftruncate, fsync,
// fdatasync, open and unlink stand before the C library's and, while a log is recording, note
// each call that changed or synced a file of the folder, in order, with what it wrote. A sync can
// be failed from here too (as a disk or a share refuses one), and is then noted as failed: it
// makes nothing durable.
//
// From the log and what the folder held when it began (taken as on the disk), `statesAt` builds
// every state a power cut after the first `cut` calls may leave, under one of two sets of rules:
// - ext4's (data=ordered): a file's writes and truncations stand once a later sync of that file
//   succeeded; the folder's entries (a file made, a file removed) and every truncation are kept in
//   the order they were made and stand once any later sync succeeded (the file system's journal
//   commits them together); what does not stand may be lost, the names and truncations as the
//   latest ones first, each file's writes as its latest ones first;
// - strict POSIX (some shares, other file systems): a file's writes and truncations stand once a
//   sync of that file succeeded, an entry of the folder once the folder was synced; each file may
//   lose its latest changes independently of the others, each entry may be lost alone.
// States that come out the same are built once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace powerloss {

enum class Call { Write, Truncate, Sync, Create, Unlink, FolderSync };

struct Entry {
  Call call;
  std::string name;  // the file's name in the folder; empty for the folder itself
  off_t at = 0;      // where a write began; a truncation's new size
  std::string bytes; // what a write wrote
  bool failed = false;  // a sync the system refused
};

enum class Rules { Ext4, StrictPosix };

// A folder's files by name, and what each holds.
using Files = std::map<std::string, std::string>;

// Records the calls on the files of `folder` from its construction to its destruction (or stop());
// one at a time in a process.
class WriteLog {
 public:
  explicit WriteLog(std::string folder);
  ~WriteLog();
  WriteLog(const WriteLog&) = delete;
  WriteLog& operator=(const WriteLog&) = delete;

  void stop();
  // What the folder held when the log began.
  const Files& before() const { return before_; }
  const std::vector<Entry>& entries() const { return entries_; }

  // The system refuses the `nth` (from 1) sync of a file whose name ends with `ending` ("" for the
  // folder's own syncs) from now on, with `error`, `times` times in a row (-1: every one after).
  void failSync(std::string ending, int nth, int error, int times = 1);
  // The syncs of such files made so far, failed or not.
  int syncsOf(const std::string& ending) const;

  // Every state a power cut after the first `cut` calls may leave, each with a word of how it
  // was made; `each` is called once for every state not in `seen`, which it joins.
  void statesAt(size_t cut, Rules rules, std::set<Files>& seen,
                const std::function<void(const Files&, const std::string& how)>& each) const;
  // The cuts that leave every state a cut anywhere may leave: before each sync and at the end (a
  // cut between two syncs leaves what the cut before the next one leaves when it loses the calls
  // in between, all of them not yet synced).
  std::vector<size_t> cuts() const;

  // Lays `files` out in `folder` (emptied first).
  static void writeState(const Files& files, const std::string& folder);

 private:
  friend struct Recorder;
  std::string folder_;
  Files before_;
  std::vector<Entry> entries_;
};

} // namespace powerloss
