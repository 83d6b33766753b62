// The checks a restore makes of each data file it brings: judged as it arrives from the archive,
// before any of it is written, on threads that run ahead of the writing (JudgingAhead), and
// checked whole through the engine once written, on threads of their own while the next files
// are extracted (DataFileChecks). backup_archive.cpp runs them in the restore's order.
#pragma once

#include "archives/restore_outcome.h"
#include "isam/file_check.h"

#include <zip.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zenfo {

struct DataFileInfo;

namespace restoring {

// An entry of the archive as the restore takes it: its index, its name, the name it has on disk,
// and its sizes as the archive declares them.
struct Entry {
  zip_uint64_t index = 0;
  QString name;
  QString diskName;
  zip_uint64_t size = 0;   // as declared
  zip_uint64_t packed = 0; // its compressed size, as declared
};

// Whether the entry is a data file's database (".ISD").
[[nodiscard]] bool isDataFileEntry(const Entry& entry);

enum class Extraction { Done, Failed, NotDataFile };

// What judging a data file's entry came to and, when Done, the tag of the pages judged
// (isam::ArrivingDataFile::tagOfPages), for the check of the file once written.
struct Judgement {
  Extraction extraction = Extraction::Failed;
  std::optional<uint64_t> tag;
};

// Inflates the entry, handing its bytes to `take` as they come; `take` returning false stops it
// (NotDataFile). Done only when the entry gave exactly the size it declares and its checksum
// held: no more than one byte beyond the declared size is ever inflated, so an entry that holds
// more than it says stops there.
template <class Take>
[[nodiscard]] Extraction readThrough(zip_t* archive, const Entry& entry, Take&& take) {
  zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
  if (!in) return Extraction::Failed;
  bool ok = true;
  bool taken = true;
  zip_uint64_t read = 0;
  std::vector<char> buffer(256 * 1024);
  while (ok && taken) {
    const zip_uint64_t wanted = std::min<zip_uint64_t>(buffer.size(), entry.size - read + 1);
    const zip_int64_t got = zip_fread(in, buffer.data(), wanted);
    if (got < 0) ok = false;
    if (got <= 0) break;
    read += zip_uint64_t(got);
    ok = read <= entry.size;
    if (ok) taken = take(buffer.data(), got, read);
  }
  // Closing checks the entry's checksum.
  if (zip_fclose(in) != 0) ok = false;
  if (!taken) return Extraction::NotDataFile;
  return ok && read == entry.size ? Extraction::Done : Extraction::Failed;
}

// What a task run on a thread of its own came to: its answer, or what it threw, which the
// restore's own thread throws again when it takes the answer, as if it had run the task itself.
template <class T>
struct ThreadOutcome {
  T answer{};
  std::exception_ptr thrown;
};
template <class T, class Task>
ThreadOutcome<T> outcomeOf(Task&& task) {
  ThreadOutcome<T> outcome;
  try {
    outcome.answer = task();
  } catch (...) {
    outcome.thrown = std::current_exception();
  }
  return outcome;
}

// The archive file a restore reads, open once: every reader of its entries reads this file, even
// should another file take its name meanwhile.
struct ArchiveFile {
  ArchiveFile() = default;
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;
  ~ArchiveFile();
  int fd = -1;
};

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using OpenArchive = std::unique_ptr<zip_t, ZipDiscard>;

// Judging the data files (judgeDataFile in restore_checks.cpp) is most of what a restore costs
// beside inflating: it runs ahead of the writing, on as many threads as the program has cores
// (at most eight, each sharing the rows one judging held), each with a reader of its own of the
// same archive file. The restore's own thread takes the answers in its order and writes each
// judged file as before, so that what is refused, and in which order, does not change: an entry
// is judged only once the restore allows it (the files of companies only once the companies file
// was read), and nothing of an entry is written before its own judging said Done. Without a
// reader for a thread, the restore's own thread judges each file as it comes to it.
class JudgingAhead {
 public:
  JudgingAhead(const ArchiveFile& file, const std::vector<Entry>& entries);
  JudgingAhead(const JudgingAhead&) = delete;
  JudgingAhead& operator=(const JudgingAhead&) = delete;
  // A restore that ends early wants no further answer: the judgings under way stop at their next
  // bytes.
  ~JudgingAhead();

  // The entries before `end` may be judged.
  void allow(size_t end);
  // The judging of data file entry `i`, once allowed.
  [[nodiscard]] Judgement judgementOf(zip_t* archive, size_t i);
  // The key the pages judged are tagged under.
  const isam::ArrivalKey& key() const { return key_; }

 private:
  void judgeInTurn(zip_t* archive);

  static constexpr size_t kMostThreads = 8;
  const std::vector<Entry>& entries_;
  const isam::ArrivalKey key_; // drawn before any thread starts
  std::vector<std::vector<const DataFileInfo*>> layouts_; // of each data file, found before any thread starts
  uint64_t rowsHeldAtOnce_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<ThreadOutcome<Judgement>>> answers_;
  size_t allowed_ = 0, next_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

// The data file of each logical name among those extracted opens through the engine with the
// template and key length its name stands for, and is whole (isam::fileSound). The whole-file
// checks are the longest step of a restore: each runs on a thread of its own, at most one for
// each core at a time, while the next files are extracted; the handles are opened and closed
// here, on the restore's own thread. A failure is said of the first file, in the archive's
// order, that fails.
class DataFileChecks {
 public:
  DataFileChecks() = default;
  DataFileChecks(const DataFileChecks&) = delete;
  DataFileChecks& operator=(const DataFileChecks&) = delete;
  // A restore stopped for another reason waits for what is under way: no check outlives its
  // handle or the folder it reads.
  ~DataFileChecks();

  // Starts the checks of the data files of `file` (the extracted entries of one logical name)
  // in `folder`; the restore's outcome when one of these, or of an earlier file, is known to fail
  // (RestoreDone otherwise): the entry not a whole data file, or the one the disk would not read
  // back. `judged`: the tag, under `key`, of the pages its database was judged by as it arrived
  // (isam::soundCheckOf).
  [[nodiscard]] RestoreOutcome start(const std::vector<Entry>& file, const QString& folder, const isam::ArrivalKey& key,
                                     std::optional<uint64_t> judged);
  // Waits for every check started; the outcome of the first file that failed (RestoreDone when
  // none did).
  [[nodiscard]] RestoreOutcome finish() { return firstFault({}); }

 private:
  struct Over;
  struct Running {
    std::vector<Entry> file;
    QString diskBase;
    int32_t handle = 0;
    std::shared_ptr<Over> over;
    std::thread worker;
    std::optional<RestoreOutcome> fault; // once ended: what it came to, RestoreDone when it held
  };
  static void end(Running& running);
  [[nodiscard]] bool endThoseOver();
  [[nodiscard]] RestoreOutcome firstFault(const RestoreOutcome& later);

  std::mutex mutex_;
  std::condition_variable ended_;
  std::deque<Running> running_;
};

} // namespace restoring
} // namespace zenfo
