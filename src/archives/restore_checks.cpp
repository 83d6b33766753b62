// The checks a restore makes of each data file it brings (restore_checks.h).
#include "archives/restore_checks.h"

#include "archives/program_file_names.h"
#include "common/records/data_files.h"
#include "common/records/file_table.h"
#include "isam/arriving_data_file.h"
#include "isam/file_check.h"
#include "isam/isam.h"

#include <QStringList>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace zenfo::restoring {

namespace {

// The layouts a data file of this name may have: its own, and for the chart that of an earlier
// data version, which is brought to the present one when its year is opened.
std::vector<const DataFileInfo*> layoutsOf(const QString& name) {
  const DataFileInfo* info = findDataFile(parseProgramFileName(name).prefix.toStdString());
  if (!info) return {};
  if (info == findDataFile(oldAccountFile().prefix)) return {info, &oldAccountFile()};
  return {info};
}

// Judges a data file's entry before anything of it is written: read through without writing, its
// pages judged one by one and then together (isam::ArrivingDataFile), each row judged as its page
// arrives against the rows the engine writes for the layouts its name stands for and the tree it
// lies in (a row that runs onto overflow pages as they arrive again, in further readings), and its
// schema and layout (its meta table's template and key length) against those. Done for a whole
// file of the engine's, of the schema and layout its name stands for; NotDataFile for one whose
// pages are not those of a whole file, whose rows are not the engine's, of another schema, or of
// another file of the same schema, however much it unpacks to. `layouts` are layoutsOf its name,
// found on the restore's own thread (a name is read through Qt's regular expressions, which are
// not for several threads at once). It holds at most `rowsHeldAtOnce` bytes of rows that run onto
// overflow pages at a time (or one such row however long). `stop` set ends the judging early
// (NotDataFile): its answer is then no longer wanted.
Judgement judgeDataFile(zip_t* archive, const Entry& entry, const std::vector<const DataFileInfo*>& layouts,
                        uint64_t rowsHeldAtOnce, const std::atomic<bool>& stop, const isam::ArrivalKey& key) {
  std::vector<isam::FileLayout> forms;
  for (const DataFileInfo* layout : layouts) forms.push_back({std::string(layout->templateText), layout->keyLength});
  isam::ArrivingDataFile judged(entry.size, forms, rowsHeldAtOnce, &key);
  const Extraction judging = readThrough(archive, entry, [&](const char* bytes, zip_int64_t size, zip_uint64_t) {
    return !stop && judged.take(bytes, size_t(size));
  });
  if (judging != Extraction::Done) return {judging, std::nullopt};
  const auto ownLayout = [&] {
    return std::any_of(layouts.begin(), layouts.end(), [&](const DataFileInfo* layout) {
      return judged.holdsLayout(std::string(layout->templateText), layout->keyLength);
    });
  };
  if (!judged.whole() || !ownLayout()) return {Extraction::NotDataFile, std::nullopt};
  // Rows that run onto overflow pages are judged whole as their pages arrive once more, in as
  // many readings as holding them a bounded amount at a time takes; each only inflates.
  while (judged.rowsToReread()) {
    const Extraction rejudging = readThrough(archive, entry, [&](const char* bytes, zip_int64_t size, zip_uint64_t) {
      return !stop && judged.takeAgain(bytes, size_t(size));
    });
    if (rejudging != Extraction::Done) return {rejudging, std::nullopt};
  }
  // Those rows may fit only another of the layouts than the file's meta rows name.
  if (!ownLayout()) return {Extraction::NotDataFile, std::nullopt};
  return {Extraction::Done, judged.tagOfPages()};
}

} // namespace

bool isDataFileEntry(const Entry& entry) { return entry.diskName.endsWith(QLatin1String(".ISD")); }

ArchiveFile::~ArchiveFile() {
  if (fd >= 0) ::close(fd);
}

namespace {

// Another reader of the same archive file, with a position of its own (a reader of the zip library
// is for one thread at a time); nullptr when none can be had.
OpenArchive anotherReader(const ArchiveFile& file) {
  const int fd = ::open(("/proc/self/fd/" + std::to_string(file.fd)).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  int error = 0;
  zip_t* archive = zip_fdopen(fd, ZIP_CHECKCONS, &error);
  if (!archive) ::close(fd);
  return OpenArchive(archive);
}

} // namespace

JudgingAhead::JudgingAhead(const ArchiveFile& file, const std::vector<Entry>& entries)
    : entries_(entries), layouts_(entries.size()), rowsHeldAtOnce_(isam::ArrivingDataFile::kRowsHeldAtOnce),
    answers_(entries.size()) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (isDataFileEntry(entries[i])) layouts_[i] = layoutsOf(entries[i].name);
  const size_t dataFiles = size_t(std::count_if(entries.begin(), entries.end(), isDataFileEntry));
  const size_t threads =
      std::min<size_t>({dataFiles, kMostThreads, size_t(std::max(1, QThread::idealThreadCount()))});
  // The rows a restore holds to judge them whole stay within what one judging held before the
  // judging ran on threads: the threads share it. Set before any thread starts.
  rowsHeldAtOnce_ = isam::ArrivingDataFile::kRowsHeldAtOnce / std::max<uint64_t>(1, threads);
  // As many threads as can be had: a system that gives no further thread, or no descriptor for
  // another reader, leaves the judging to those already started (or to the restore's thread).
  for (size_t i = 0; i < threads; ++i) {
    OpenArchive reader = anotherReader(file);
    if (!reader) break;
    try {
      workers_.emplace_back([this, reader = std::move(reader)] { judgeInTurn(reader.get()); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

JudgingAhead::~JudgingAhead() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void JudgingAhead::allow(size_t end) {
  {
    const std::lock_guard lock(mutex_);
    allowed_ = std::max(allowed_, std::min(end, entries_.size()));
  }
  changed_.notify_all();
}

Judgement JudgingAhead::judgementOf(zip_t* archive, size_t i) {
  if (workers_.empty())
    return judgeDataFile(archive, entries_[i], layouts_[i], isam::ArrivingDataFile::kRowsHeldAtOnce, stop_, key_);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return answers_[i].has_value(); });
  if (answers_[i]->thrown) std::rethrow_exception(answers_[i]->thrown);
  return answers_[i]->answer;
}

void JudgingAhead::judgeInTurn(zip_t* archive) {
  for (;;) {
    size_t i = 0;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] {
        while (next_ < allowed_ && !isDataFileEntry(entries_[next_])) ++next_;
        return stop_ || next_ < allowed_ || next_ == entries_.size();
      });
      if (stop_ || next_ == entries_.size()) return;
      i = next_++;
    }
    auto answer = outcomeOf<Judgement>(
        [&] { return judgeDataFile(archive, entries_[i], layouts_[i], rowsHeldAtOnce_, stop_, key_); });
    {
      const std::lock_guard lock(mutex_);
      answers_[i] = std::move(answer);
    }
    changed_.notify_all();
  }
}

namespace {

// At most one check a core at a time.
const size_t kAtOnce = size_t(std::max(2, QThread::idealThreadCount()));

// The entry of a logical file that is not a data file to name: its map when the engine found the
// map at fault, else its data file, else (the archive holding neither) the entry that is there.
QString entryAtFault(const std::vector<Entry>& extracted, const QString& diskBase, isam::Status status) {
  const auto entryOf = [&](const char* extension) {
    for (const Entry& entry : extracted)
      if (entry.diskName == diskBase + QLatin1String(extension)) return entry.name;
    return QString();
  };
  if (const QString map = entryOf(".ISM"); status == isam::DamagedMap && !map.isEmpty()) return map;
  for (const char* extension : {".ISD", ".ISM", ".ISF"})
    if (const QString entry = entryOf(extension); !entry.isEmpty()) return entry;
  return QString();
}

// The outcome of a file whose opening or check answered `status`: a read the disk refused
// (`readError`, or the opening's I/O error) is the disk's, and says nothing of the backup.
RestoreOutcome faultOf(const std::vector<Entry>& file, const QString& diskBase, isam::Status status, int readError = 0) {
  if (status == isam::IoError && !readError) readError = EIO;
  if (readError)
    return {RestoreCannotReadBack, entryAtFault(file, diskBase, status), EntryRefusal::None, {},
            ArchiveOpenFailure::None, readError};
  return {RestoreNotDataFile, entryAtFault(file, diskBase, status)};
}

bool isFailure(const RestoreOutcome& outcome) { return outcome.result != RestoreDone; }

} // namespace

struct DataFileChecks::Over {
  bool done = false;
  isam::Soundness sound;
  std::exception_ptr thrown;
};

DataFileChecks::~DataFileChecks() {
  for (Running& running : running_) {
    if (!running.worker.joinable()) continue;
    running.worker.join();
    datafiles::closeWhenFree(running.handle);
  }
}

RestoreOutcome DataFileChecks::start(const std::vector<Entry>& file, const QString& folder, const isam::ArrivalKey& key,
                                     std::optional<uint64_t> judged) {
  QStringList started;
  for (const Entry& entry : file) {
    if (parseProgramFileName(entry.name).kind != ProgramFileKind::KeyedFile) continue;
    const QString diskBase = entry.diskName.left(entry.diskName.size() - 4);
    if (started.contains(diskBase)) continue;
    started << diskBase;
    const std::vector<const DataFileInfo*> layouts = layoutsOf(entry.name);
    int32_t handle = 0;
    const isam::Status opened = layouts.empty() ? isam::Status(isam::FileMissing) : datafiles::open(folder + diskBase, handle);
    if (opened != isam::Ok) return firstFault(faultOf(file, diskBase, opened));
    std::string templateText;
    int keyLength = 0;
    const bool layout = isam::fileLayout(handle, templateText, keyLength);
    const bool known = layout && std::any_of(layouts.begin(), layouts.end(), [&](const DataFileInfo* expected) {
                         return templateText == expected->templateText && keyLength == expected->keyLength;
                       });
    if (!known) {
      datafiles::closeWhenFree(handle);  // refused as not the file its name stands for, whatever the close says
      return firstFault(faultOf(file, diskBase, isam::Corrupt));
    }
    auto over = std::make_shared<Over>();
    std::thread worker;
    // A thread the system refuses ends the restore (RestoreInterrupted) with this handle closed.
    try {
      auto check = judged ? isam::soundCheckOf(handle, key, *judged) : isam::soundCheckOf(handle);
      worker = std::thread([this, over, check = std::move(check)] {
        ThreadOutcome<isam::Soundness> outcome = outcomeOf<isam::Soundness>(check);
        {
          const std::lock_guard lock(mutex_);
          over->sound = outcome.answer;
          over->thrown = std::move(outcome.thrown);
          over->done = true;
        }
        ended_.notify_all();
      });
    } catch (...) {
      datafiles::closeWhenFree(handle);
      throw;
    }
    running_.push_back({file, diskBase, handle, std::move(over), std::move(worker), std::nullopt});
    // At most one check a core at a time; a long one (a year's journal) holds back none of the
    // others, each ended as soon as it is over, its handle closed.
    for (;;) {
      size_t under = 0;
      bool overNotEnded = false;
      {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [&] {
          under = size_t(std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.over->done; }));
          overNotEnded = std::any_of(running_.begin(), running_.end(), [](const Running& r) { return r.over->done && !r.fault; });
          return under < kAtOnce || overNotEnded;
        });
      }
      if (overNotEnded && endThoseOver()) return firstFault({});
      if (under < kAtOnce) break;
    }
  }
  return {};
}

// The check of `running`, over, ended: its thread joined, its handle closed, its fault kept.
void DataFileChecks::end(Running& running) {
  running.worker.join();
  const isam::Status closed = datafiles::close(running.handle);
  const isam::Soundness& sound = running.over->sound;
  running.fault = running.over->thrown ? RestoreOutcome{} // thrown again by firstFault unless an earlier file failed
                  : !sound.sound ? faultOf(running.file, running.diskBase, isam::Corrupt, sound.readError)
                  : closed != isam::Ok ? faultOf(running.file, running.diskBase, closed)
                                       : RestoreOutcome{};
}

// Ends every check that is over, and forgets those at the front that held: whether one failed.
bool DataFileChecks::endThoseOver() {
  bool failed = false;
  for (Running& running : running_) {
    bool done = false;
    {
      const std::lock_guard lock(mutex_);
      done = running.over->done;
    }
    if (done && !running.fault) end(running);
    // What a check found is read only once it was ended: its thread is then joined.
    failed = failed || (running.fault && (isFailure(*running.fault) || running.over->thrown));
  }
  while (!running_.empty() && running_.front().fault && !isFailure(*running_.front().fault) &&
         !running_.front().over->thrown)
    running_.pop_front();
  return failed;
}

// Every check started waited for and ended: the first in order that failed, or else `later`.
// What a check threw is thrown again here, unless an earlier file failed.
RestoreOutcome DataFileChecks::firstFault(const RestoreOutcome& later) {
  for (Running& running : running_)
    if (!running.fault) end(running);
  std::deque<Running> ended = std::move(running_);
  running_.clear();
  for (const Running& running : ended) {
    if (running.over->thrown) std::rethrow_exception(running.over->thrown);
    if (isFailure(*running.fault)) return *running.fault;
  }
  return later;
}

} // namespace zenfo::restoring
