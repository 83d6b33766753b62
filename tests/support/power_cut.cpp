#include "support/power_cut.h"

#include "support/other_process.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenfo::test {

namespace {

ino_t inodeOf(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

bool isWorkFolder(const QString& relative) { return relative.startsWith(QStringLiteral(".lavoro-")); }

// Each file and folder under the folder open as `folder` (which it closes), a folder before what
// it holds, by its path under it and what lstat tells of it; a folder `visit` turns down is not
// entered. Links and other kinds of entries are passed over.
void walk(int folder, const QString& under, const std::function<bool(const QString&, const struct stat&)>& visit) {
  DIR* dir = ::fdopendir(folder);
  if (!dir) {
    ::close(folder);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
    const QString path = under + QFile::decodeName(entry->d_name);
    if (!visit(path, info) || !S_ISDIR(info.st_mode)) continue;
    const int inner = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner >= 0) walk(inner, path + u'/', visit);
  }
  ::closedir(dir);
}

void walk(const QString& folder, const std::function<bool(const QString&, const struct stat&)>& visit) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) walk(fd, QString(), visit);
}

// Removes what the folder open as `folder` holds but the entries `keep` names (and closes it).
void empty(int folder, const QStringList& keep = {}) {
  DIR* dir = ::fdopendir(folder);
  if (!dir) {
    if (folder >= 0) ::close(folder);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    if (!keep.isEmpty() && keep.contains(QFile::decodeName(entry->d_name))) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0 || (errno != EISDIR && errno != EPERM)) continue;
    const int inner = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner >= 0) empty(inner);
    ::unlinkat(::dirfd(dir), entry->d_name, AT_REMOVEDIR);
  }
  ::closedir(dir);
}

// A synced folder's entries, as the log keeps them: name and inode, each after a '/'.
QByteArray listingOf(const QString& folder) {
  QByteArray out;
  walk(folder, [&](const QString& name, const struct stat& info) {
    out += '/' + QFile::encodeName(name) + '/' + QByteArray::number(qulonglong(info.st_ino));
    return false;
  });
  return out;
}

// A plain copy, as QFile::copy makes but without its unnamed temporary file: on ext4 each of
// those searches the inode table for recently freed inodes, and the thousands of states built
// here free thousands, which made that search most of a test's time. False if `to` exists.
bool copyFile(const QString& from, const QString& to) {
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  const int out = ::fstat(in, &info) == 0
                      ? ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777)
                      : -1;
  bool copied = out >= 0;
  for (off_t left = info.st_size; copied && left > 0;) {
    const ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
    copied = moved > 0;
    left -= moved;
  }
  if (out >= 0 && ::close(out) != 0) copied = false;
  ::close(in);
  return copied;
}

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray digestOf(const QString& path) {
  QFile file(path);
  return QCryptographicHash::hash(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"),
                                  QCryptographicHash::Md5)
      .toHex();
}

// One byte at a time between the test and the job's process, each way, over a socket pair: a
// side that has gone is an answer (no byte), never a signal, and every wait is bounded.
bool sendByte(int fd, char byte) { return ::send(fd, &byte, 1, MSG_NOSIGNAL) == 1; }
char receivedByte(int fd) {
  pollfd p{fd, POLLIN, 0};
  char byte = 0;
  return ::poll(&p, 1, int(OtherProcessSeconds * 1000)) == 1 && ::recv(fd, &byte, 1, 0) == 1 ? byte : 0;
}

// Runs `job` in a child process that tells each step of its swap before taking it and waits
// while `atStep` runs here; `taken`, in the child, then notes the step. The job must run to its
// end; the steps it told.
int runTellingSteps(const std::function<void()>& job, const std::function<void()>& atStep,
                    const std::function<void(SwapAct, const QString&, const QString&)>& taken = {}) {
  int channel[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, channel) != 0) {
    ADD_FAILURE() << "no socket pair";
    return 0;
  }
  const pid_t child = runElsewhere([&] {
    ::close(channel[0]);
    setSwapWatch([&](SwapAct act, const QString& path, const QString& to) {
      if (!sendByte(channel[1], 's') || receivedByte(channel[1]) != 'g') ::_exit(9);
      if (taken) taken(act, path, to);
    });
    job();
    return sendByte(channel[1], 'e') ? 0 : 8;
  });
  ::close(channel[1]);
  int steps = 0;
  char said = 0;
  for (; (said = receivedByte(channel[0])) == 's'; ++steps) {
    atStep();
    if (!sendByte(channel[0], 'g')) break;
  }
  ::close(channel[0]);
  EXPECT_EQ(exitCodeOf(child), 0);
  EXPECT_EQ(said, 'e') << "the job did not end";
  return steps;
}

}  // namespace

PowerCuts::PowerCuts(QString root, QStringList keep) : root_(std::move(root)), keep_(std::move(keep)) {
  if (!root_.endsWith(u'/')) root_ += u'/';
  // Thousands of states each read whole files into memory and let them go: with the allocator's
  // defaults every release gave the heap's top back to the system and every read took it again,
  // each time flushing the address space's mappings on every core, which made most of a run's
  // system time. The heap's top is kept instead.
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
}

PowerCuts::~PowerCuts() = default;

int PowerCuts::stepsOf(const std::function<void()>& job) {
  return runTellingSteps(job, [] {});
}

// What `root` holds now: each file kept as it is, once for each version. A file there before the
// job is copied, with its times, and copied again once the job wrote into it or moved it; one the
// job made is linked, and must hold what it held then at every later step.
PowerCuts::Recording PowerCuts::record(bool before) {
  if (!links_) {
    links_ = std::make_unique<QTemporaryDir>(QFileInfo(root_.chopped(1)).absolutePath() + QStringLiteral("/.stati-XXXXXX"));
    if (!links_->isValid()) links_ = std::make_unique<QTemporaryDir>();
    EXPECT_TRUE(links_->isValid());
  }
  const auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
  Recording out;
  walk(root_, [&](const QString& relative, const struct stat& info) {
    if (keep_.contains(relative)) return false;
    Recorded& entry = out[QDir::cleanPath(root_ + relative)];
    entry.inode = info.st_ino;
    entry.mode = info.st_mode;
    if (S_ISDIR(info.st_mode)) return true;
    bool copy = before;
    if (const auto known = keptByInode_.find(info.st_ino); known != keptByInode_.end()) {
      const Kept& kept = kept_[size_t(known->second)];
      if (kept.size == info.st_size && same(kept.modified, info.st_mtim) && (!kept.copied || same(kept.changed, info.st_ctim))) {
        entry.kept = known->second;
        return true;
      }
      EXPECT_TRUE(kept.copied) << "the job wrote into " << relative.toStdString() << ", which it made, after a step of its swap";
      copy = kept.copied;
    }
    const QString from = root_ + relative;
    const QString to = links_->filePath(QString::number(kept_.size()));
    bool kept = !copy && ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    if (!kept) {
      const timespec times[2] = {info.st_atim, info.st_mtim};
      kept = copyFile(from, to) && ::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
    }
    EXPECT_TRUE(kept) << relative.toStdString();
    entry.kept = int(kept_.size());
    keptByInode_[info.st_ino] = entry.kept;
    kept_.push_back({to, copy, info.st_size, info.st_mtim, info.st_ctim, digestOf(to)});
    return true;
  });
  return out;
}

// The files kept are as they were when kept: by their sizes and times after each step's checks,
// by their contents once the job ended.
void PowerCuts::expectKeptAsRecorded(bool byContents) const {
  for (const Kept& kept : kept_) {
    struct stat info {};
    const bool same = ::lstat(QFile::encodeName(kept.path).constData(), &info) == 0 && info.st_size == kept.size &&
                      info.st_mtim.tv_sec == kept.modified.tv_sec && info.st_mtim.tv_nsec == kept.modified.tv_nsec &&
                      (!byContents || digestOf(kept.path) == kept.digest);
    EXPECT_TRUE(same) << kept.path.toStdString()
                      << " was written into in place after it was recorded, and the states built after share it";
  }
}

std::vector<PowerCuts::Done> PowerCuts::readLog(const QString& log) {
  std::vector<Done> done;
  for (const QByteArray& line : contentsOf(log).split('\n')) {
    const QList<QByteArray> parts = line.split('\t');
    if (parts.size() != 6) continue;
    std::set<std::pair<QString, ino_t>> listed;
    const QList<QByteArray> entries = parts[5].split('/');
    for (qsizetype e = 1; e + 1 < entries.size(); e += 2)
      listed.insert({QFile::decodeName(entries[e]), ino_t(entries[e + 1].toULongLong())});
    done.push_back({SwapAct(parts[0].toInt()), QFile::decodeName(parts[2]), QFile::decodeName(parts[3]),
                    ino_t(parts[1].toULongLong()), QFile::decodeName(parts[4]), std::move(listed)});
  }
  return done;
}

// Makes `root` hold what was recorded: its folders made anew, its files linked back.
void PowerCuts::layRecording(const Recording& recording) const {
  clearRoot();
  for (const auto& [path, entry] : recording) {
    const QByteArray target = QFile::encodeName(path);
    if (entry.kept < 0) {
      ASSERT_EQ(::mkdir(target.constData(), entry.mode & 07777), 0) << path.toStdString();
      continue;
    }
    const QString& link = kept_[size_t(entry.kept)].path;
    const bool linked = ::link(QFile::encodeName(link).constData(), target.constData()) == 0;
    ASSERT_TRUE(linked || copyFile(link, path)) << path.toStdString();
  }
}

void PowerCuts::copyTree(const QString& from, const QString& to) const {
  walk(from, [&](const QString& relative, const struct stat& info) {
    if (keep_.contains(relative)) return false;
    if (S_ISDIR(info.st_mode)) {
      EXPECT_TRUE(QDir().mkpath(to + u'/' + relative)) << relative.toStdString();
    } else {
      EXPECT_TRUE(QDir().mkpath(QFileInfo(to + u'/' + relative).path()));
      EXPECT_TRUE(copyFile(from + u'/' + relative, to + u'/' + relative)) << relative.toStdString();
    }
    return true;
  });
}

void PowerCuts::clearRoot() const {
  const int fd = ::open(QFile::encodeName(root_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << root_.toStdString();
  empty(fd, keep_);
}

// Named, not anonymous: a cut keeps a tree of them.
namespace power_cuts {

// What an entry of a state built holds: the file or folder the job left, by its path then (or a
// removed record put back, by its copy), with its inode then and its contents' digest.
struct Entry {
  ino_t inode = 0;
  QByteArray digest;  // empty for a folder
  QString origin;     // the path it had when the job ended
};
using Tree = std::map<QString, Entry>;

}  // namespace power_cuts

namespace {

using power_cuts::Tree;

// A state told by what it holds, the same whatever names of chance its work folders have: those a
// swap's record names are told by the order it names them in, the others by what they hold. A
// file at the place it had before the job is told as such whatever it holds: what a job writes
// in place (a log line with its time) is no part of its swap, and would tell apart the states
// that cuts at different steps leave alike.
QByteArray fingerprintOf(const Tree& tree, const QString& root, const std::map<QString, QByteArray>& contents,
                         const std::map<QString, ino_t>& before, std::map<QString, QByteArray>& recordDigests) {
  std::map<QString, QString> folderNames;
  for (const auto& [path, entry] : tree) {
    const QString relative = path.mid(root.size());
    if (!relative.endsWith(QStringLiteral("/.scambio"))) continue;
    const QString folder = relative.section(u'/', 0, 0);
    if (!folderNames.count(folder)) folderNames[folder] = QStringLiteral(".lavoro-%1").arg(folderNames.size());
    // The record names the folders of its moves in the order it makes them.
    const QByteArray& text = contents.at(entry.origin);
    for (qsizetype at = text.indexOf(".lavoro-"); at >= 0; at = text.indexOf(".lavoro-", at + 1)) {
      const QString name = QString::fromUtf8(text.mid(at, 14));
      if (!folderNames.count(name)) folderNames[name] = QStringLiteral(".lavoro-%1").arg(folderNames.size());
    }
  }
  std::map<QString, QStringList> unnamed;
  QStringList lines;
  for (const auto& [path, entry] : tree) {
    QString relative = path.mid(root.size());
    QByteArray digest = entry.digest;
    if (const auto was = before.find(path); was != before.end() && was->second == entry.inode) digest = "as before";
    if (relative.endsWith(QStringLiteral("/.scambio"))) {
      QString key = entry.origin;
      for (const auto& [name, token] : folderNames) key += u'|' + name + token;
      QByteArray& known = recordDigests[key];
      if (known.isEmpty()) {
        QString text = QString::fromUtf8(contents.at(entry.origin));
        for (const auto& [name, token] : folderNames) text.replace(name, token);
        known = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
      }
      digest = known;
    }
    const QString folder = relative.section(u'/', 0, 0);
    if (isWorkFolder(relative) && !folderNames.count(folder)) {
      unnamed[folder] << relative.section(u'/', 1) + u'\t' + QString::fromLatin1(digest);
      continue;
    }
    if (isWorkFolder(relative)) relative = folderNames[folder] + relative.mid(folder.size());
    lines << relative + u'\t' + QString::fromLatin1(digest);
  }
  QStringList groups;
  for (auto& [folder, entries] : unnamed) {
    entries.sort();
    groups << u'[' + entries.join(u'\n') + u']';
  }
  lines.sort();
  groups.sort();
  return (lines.join(u'\n') + u'\n' + groups.join(u'\n')).toUtf8();
}

}  // namespace

// One step's cut. What the job left is known from its recording, and each state is worked out as
// a tree of what it holds before anything is laid out, so that only the states no earlier cut
// left are built. What a state may differ in (the work folders, the files the renames and the
// record's removal name, the files no sync reached) is moved aside once and linked back into
// `root` for each state: a state costs a link per file rather than a copy. A file a state reads
// empty is made anew, never cut through its link. Inodes are those the job knew, as recorded.
struct PowerCuts::Cut {
  struct State {
    bool dataLost = false;
    std::vector<size_t> undone;  // the renames and removals undone: places in `undoable_`, the latest first
    QStringList lost;  // folder entries lost, under `root`
    std::string description;
  };

  Cut(const PowerCuts& cuts, const Recording& before);
  // Whether a rename may stand while an earlier one not yet synced is undone, as strict POSIX
  // allows and some shares do: states that undo each rename alone, and each two that name one
  // place, are built beside those undoing the latest ones.
  bool anyOrder = false;
  void readLeft(const Recording& left, std::vector<Done> steps);
  [[nodiscard]] std::vector<State> statesNotSeen(std::set<QByteArray>& seen) const;
  void setAside();
  void build(const State& state) const;

 private:
  struct Aside {
    QString relative;
    bool folder = false;
    mode_t mode = 0;
  };
  [[nodiscard]] std::vector<State> states() const;
  [[nodiscard]] bool entryKept(const QString& path, ino_t inode) const;
  [[nodiscard]] Tree treeOf(const State& state) const;
  [[nodiscard]] QStringList losable(const Tree& tree, const std::vector<size_t>& undone) const;
  void findUnsynced();
  void findUndoable();
  void findTouched();
  void linkBack(bool dataLost) const;

  const PowerCuts& cuts_;
  const QString& root_;
  // What `root` held before the job: its files by inode and by place, and its folders.
  std::set<ino_t> before_;
  std::map<QString, ino_t> placesBefore_;
  std::set<ino_t> foldersBefore_;
  std::vector<Done> done_;
  Tree left_;                               // what the job left
  std::map<QString, QByteArray> contents_;  // a record's text, by its path then or by its copy
  QStringList unsynced_;                    // files made since the job began that no sync reached
  std::vector<const Done*> undoable_;       // renames and removals no later sync made stand
  std::set<std::pair<QString, std::pair<QString, ino_t>>> syncedEntries_;  // by folder: what its syncs found
  QStringList touched_;                     // what the job and a settling can change, under `root`
  std::unique_ptr<QTemporaryDir> aside_;
  bool linked_ = false;                     // whether states share the files aside by links
  std::vector<Aside> asideEntries_;         // what is aside, each folder before what it holds
};

namespace {

[[nodiscard]] bool statOf(const QString& path, struct stat& info) {
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool recordIn(const Tree& tree) {
  return std::any_of(tree.begin(), tree.end(), [](const auto& e) { return e.first.endsWith(QStringLiteral("/.scambio")); });
}

}  // namespace

PowerCuts::Cut::Cut(const PowerCuts& cuts, const Recording& before) : cuts_(cuts), root_(cuts.root_) {
  for (const auto& [path, entry] : before) {
    if (entry.kept < 0) {
      if (!path.mid(root_.size()).contains(u'/')) foldersBefore_.insert(entry.inode);
      continue;
    }
    before_.insert(entry.inode);
    placesBefore_[path] = entry.inode;
  }
}

void PowerCuts::Cut::readLeft(const Recording& left, std::vector<Done> steps) {
  done_ = std::move(steps);
  for (const auto& [path, recorded] : left) {
    if (recorded.kept < 0) {
      left_[path] = {recorded.inode, QByteArray(), path};
      continue;
    }
    // A file where it was before the job is told as such whatever it holds (fingerprintOf).
    const auto was = placesBefore_.find(path);
    const bool asBefore = was != placesBefore_.end() && was->second == recorded.inode;
    const Kept& kept = cuts_.kept_[size_t(recorded.kept)];
    left_[path] = {recorded.inode, asBefore ? QByteArray("as before") : kept.digest, path};
    if (path.endsWith(QStringLiteral("/.scambio"))) contents_[path] = contentsOf(kept.path);
  }
  for (const Done& d : done_)
    if (d.act == SwapAct::Unlink) contents_[d.copy] = contentsOf(d.copy);
  for (const Done& d : done_)
    if (d.act == SwapAct::SyncFolder)
      for (const auto& entry : d.listed) syncedEntries_.insert({QDir(d.path).absolutePath(), entry});
  findUnsynced();
  findUndoable();
  findTouched();
  // A file a state may move elsewhere is told by what it holds there.
  for (const QString& name : touched_)
    if (const auto it = left_.find(QDir::cleanPath(root_ + name)); it != left_.end() && it->second.digest == "as before")
      it->second.digest = cuts_.kept_[size_t(left.at(it->first).kept)].digest;
}

void PowerCuts::Cut::findUnsynced() {
  std::set<ino_t> synced;
  for (const Done& d : done_)
    if (d.act == SwapAct::SyncFile) synced.insert(d.inode);
  for (const auto& [path, entry] : left_)
    if (!entry.digest.isEmpty() && !before_.count(entry.inode) && !synced.count(entry.inode))
      unsynced_ << path.mid(root_.size());
}

// Renames and removals no later sync of both their folders made stand, in the order taken.
void PowerCuts::Cut::findUndoable() {
  for (size_t i = 0; i < done_.size(); ++i) {
    const Done& d = done_[i];
    if (d.act != SwapAct::Rename && d.act != SwapAct::Unlink) continue;
    const QStringList folders{folderOf(d.path), folderOf(d.act == SwapAct::Rename ? d.to : d.path)};
    const bool stands = std::all_of(folders.begin(), folders.end(), [&](const QString& folder) {
      return std::any_of(done_.begin() + qsizetype(i) + 1, done_.end(), [&](const Done& later) {
        return later.act == SwapAct::SyncFolder && QDir(later.path).absolutePath() == folder;
      });
    });
    if (!stands) undoable_.push_back(&d);
  }
}

// The work folders, the files the renames and the removal of a record name, and the files no
// sync reached: all a state may differ in. The rest of `root` is as the job left it in every state.
void PowerCuts::Cut::findTouched() {
  for (const auto& [path, entry] : left_) {
    const QString relative = path.mid(root_.size());
    if (entry.digest.isEmpty() && isWorkFolder(relative) && !relative.contains(u'/')) touched_ << relative;
  }
  for (const Done& d : done_)
    if (d.act == SwapAct::Rename || d.act == SwapAct::Unlink)
      for (const QString& path : {d.path, d.to})
        if (!path.isEmpty() && !path.contains(QStringLiteral("/.lavoro-"))) touched_ << QDir(root_).relativeFilePath(path);
  touched_ << unsynced_;
  touched_.removeDuplicates();
}

// Whether a sync of the folder of `path` found it there as the entry of `inode`.
bool PowerCuts::Cut::entryKept(const QString& path, ino_t inode) const {
  return syncedEntries_.count({folderOf(path), {QFileInfo(path).fileName(), inode}}) > 0;
}

// What a state holds, worked out without building it.
Tree PowerCuts::Cut::treeOf(const State& state) const {
  Tree tree = left_;
  if (state.dataLost)
    for (const QString& name : unsynced_) tree[QDir::cleanPath(root_ + name)].digest = "empty";
  for (const size_t n : state.undone) {
    const Done& d = *undoable_[n];
    const QString from = QDir::cleanPath(d.path);
    const QString to = QDir::cleanPath(d.to);
    if (d.act == SwapAct::Unlink) {
      if (!tree.count(from))
        tree[from] = {d.inode, contents_.at(d.copy).isEmpty() ? QByteArray("?") : QByteArray("record"), d.copy};
    } else if (tree.count(to) && !tree.count(from) && (folderOf(from) + u'/' == root_ || tree.count(folderOf(from)))) {
      tree[from] = tree[to];
      tree.erase(to);
    }
  }
  for (const QString& name : state.lost) {
    const QString path = QDir::cleanPath(root_ + name);
    for (auto it = tree.lower_bound(path); it != tree.end() && (it->first == path || it->first.startsWith(path + u'/'));)
      it = tree.erase(it);
  }
  return tree;
}

// The entries made since the job began that no sync of their folder kept, in `tree`: a rename
// still made stands whole, so neither its target nor a work folder it touches is lost.
QStringList PowerCuts::Cut::losable(const Tree& tree, const std::vector<size_t>& undone) const {
  QStringList made;
  for (const Done& d : done_)
    if (d.act == SwapAct::Rename &&
        std::none_of(undone.begin(), undone.end(), [&](size_t n) { return undoable_[n] == &d; }))
      made << QDir::cleanPath(d.path) << QDir::cleanPath(d.to);
  QStringList out;
  for (const auto& [path, entry] : tree) {
    const QString relative = path.mid(root_.size());
    const bool folder = entry.digest.isEmpty();
    if (folder && (!isWorkFolder(relative) || relative.contains(u'/'))) continue;
    if (before_.count(entry.inode) || foldersBefore_.count(entry.inode) || entryKept(path, entry.inode)) continue;
    if (!out.isEmpty() && relative.startsWith(out.back() + u'/')) continue;
    const bool renamed =
        std::any_of(made.begin(), made.end(), [&](const QString& p) { return folder ? p.startsWith(path + u'/') : p == path; });
    if (!renamed) out << relative;
  }
  return out;
}

// Every state a power cut at this step may leave, the kill's own first.
std::vector<PowerCuts::Cut::State> PowerCuts::Cut::states() const {
  // Which renames stand undone: the latest ones, none to all; with `anyOrder`, also each alone
  // and each two that name one place (a file set aside and the new one put there), with the
  // later ones kept.
  std::vector<std::pair<std::vector<size_t>, std::string>> undoings;
  for (size_t undone = 0; undone <= undoable_.size(); ++undone) {
    std::vector<size_t> latest;
    for (size_t n = 0; n < undone; ++n) latest.push_back(undoable_.size() - 1 - n);
    undoings.push_back({latest, undone == 0 ? std::string()
                                            : "the last " + std::to_string(undone) + " of " +
                                                  std::to_string(undoable_.size()) + " renames not synced undone"});
  }
  if (anyOrder) {
    const auto names = [](const Done& d) { return QStringList{QDir::cleanPath(d.path), QDir::cleanPath(d.to)}; };
    for (size_t i = 0; i < undoable_.size(); ++i) {
      undoings.push_back({{i}, "rename " + std::to_string(i + 1) + " of " + std::to_string(undoable_.size()) +
                                   " undone, the later ones kept"});
      for (size_t j = i + 1; j < undoable_.size(); ++j) {
        const QStringList first = names(*undoable_[i]), second = names(*undoable_[j]);
        if (std::none_of(first.begin(), first.end(), [&](const QString& name) { return second.contains(name); }))
          continue;
        undoings.push_back({{j, i}, "renames " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " of " +
                                        std::to_string(undoable_.size()) + " undone, the later ones kept"});
      }
    }
  }
  std::vector<State> out;
  for (const auto& [undone, undoing] : undoings) {
    for (const bool dataLost : {false, true}) {
      if (dataLost && unsynced_.isEmpty()) continue;
      std::string description = undone.empty() && !dataLost ? "killed" : (dataLost ? "unsynced data lost" : "");
      if (!undone.empty()) description += (dataLost ? ", " : "") + undoing;
      out.push_back({dataLost, undone, {}, description});
      const Tree tree = treeOf(out.back());
      const QStringList entries = losable(tree, undone);
      if (entries.isEmpty()) continue;
      out.push_back({dataLost, undone, entries, description + ", every entry not synced lost"});
      if (!recordIn(tree) || entries.size() < 2) continue;
      for (const QString& entry : entries)
        out.push_back({dataLost, undone, {entry}, description + ", entry " + entry.toStdString() + " lost"});
    }
  }
  return out;
}

// The states no earlier cut of this object left, by what they hold. When there is none the last
// state with no entry lost is built all the same, so that `root` is left as a check leaves it.
std::vector<PowerCuts::Cut::State> PowerCuts::Cut::statesNotSeen(std::set<QByteArray>& seen) const {
  std::vector<State> out;
  State last;
  std::map<QString, QByteArray> recordDigests;
  for (State& state : states()) {
    if (state.lost.isEmpty()) last = state;
    if (seen.insert(fingerprintOf(treeOf(state), root_, contents_, placesBefore_, recordDigests)).second)
      out.push_back(std::move(state));
  }
  if (out.empty()) out.push_back(last);
  return out;
}

// Moves what a state may differ in out of `root`, next to it so that it can be linked back; a
// file system that cannot take it there gets copies, as it gets for each state then.
void PowerCuts::Cut::setAside() {
  aside_ = std::make_unique<QTemporaryDir>(QFileInfo(root_.chopped(1)).absolutePath() + QStringLiteral("/.stati-XXXXXX"));
  if (!aside_->isValid()) aside_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(aside_->isValid());
  struct stat rootInfo {}, asideInfo {};
  linked_ = statOf(root_, rootInfo) && statOf(aside_->path(), asideInfo) && rootInfo.st_dev == asideInfo.st_dev;
  for (const QString& name : touched_) {
    const QString path = root_ + name;
    const QString to = aside_->filePath(name);
    if (!QFileInfo::exists(path) || QFileInfo::exists(to)) continue;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
    if (linked_ && ::rename(QFile::encodeName(path).constData(), QFile::encodeName(to).constData()) == 0) continue;
    if (QFileInfo(path).isDir()) {
      ASSERT_TRUE(QDir().mkpath(to));
      ASSERT_NO_FATAL_FAILURE(cuts_.copyTree(path, to));
    } else {
      ASSERT_TRUE(copyFile(path, to)) << name.toStdString();
    }
  }
  walk(aside_->path(), [&](const QString& relative, const struct stat& info) {
    asideEntries_.push_back({relative, S_ISDIR(info.st_mode), mode_t(info.st_mode & 07777)});
    return true;
  });
}

// Puts what was set aside back into `root`: a link to each file, or an empty file of its own for
// one no sync reached when the data not synced is lost. A check may have removed a folder above
// one: it is made again.
void PowerCuts::Cut::linkBack(bool dataLost) const {
  const auto inFolder = [](const QString& path, const std::function<bool()>& make) {
    return make() || (errno == ENOENT && QDir().mkpath(folderOf(path)) && make());
  };
  for (const Aside& entry : asideEntries_) {
    const QString to = root_ + entry.relative;
    const QByteArray target = QFile::encodeName(to);
    if (entry.folder) {
      ASSERT_TRUE(inFolder(to, [&] { return ::mkdir(target.constData(), entry.mode) == 0 || errno == EEXIST; }))
          << entry.relative.toStdString();
      continue;
    }
    if (dataLost && unsynced_.contains(entry.relative)) {
      ASSERT_TRUE(inFolder(to, [&] {
        const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, entry.mode);
        return fd >= 0 && ::close(fd) == 0;
      })) << entry.relative.toStdString();
      continue;
    }
    const QString from = aside_->filePath(entry.relative);
    const bool linked =
        linked_ && inFolder(to, [&] { return ::link(QFile::encodeName(from).constData(), target.constData()) == 0; });
    ASSERT_TRUE(linked || inFolder(to, [&] { return copyFile(from, to); })) << entry.relative.toStdString();
  }
  if (dataLost) {
    for (const QString& name : unsynced_) ASSERT_TRUE(QFileInfo::exists(root_ + name)) << name.toStdString();
  }
}

void PowerCuts::Cut::build(const State& state) const {
  for (const QString& name : QDir(root_).entryList({".lavoro-*"}, QDir::Dirs | QDir::Hidden)) {
    const int fd = ::open(QFile::encodeName(root_ + name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) empty(fd);
    ::rmdir(QFile::encodeName(root_ + name).constData());
  }
  for (const QString& name : touched_) ::unlink(QFile::encodeName(root_ + name).constData());
  ASSERT_NO_FATAL_FAILURE(linkBack(state.dataLost));
  for (const size_t n : state.undone) {
    const Done& d = *undoable_[n];
    if (d.act == SwapAct::Unlink) {
      if (!QFileInfo::exists(d.path)) copyFile(d.copy, d.path);
    } else if (QFileInfo::exists(d.to) && !QFileInfo::exists(d.path) && QDir(folderOf(d.path)).exists()) {
      ASSERT_TRUE(QFile::rename(d.to, d.path)) << d.to.toStdString();
    }
  }
  for (const QString& name : state.lost) {
    if (QFileInfo(root_ + name).isDir())
      QDir(root_ + name).removeRecursively();
    else
      QFile::remove(root_ + name);
  }
}

int PowerCuts::cutAtEachStep(const std::function<void()>& job, const std::function<void(const char*)>& check,
                            const std::function<bool(int, int)>& at) {
  // The job, once: it tells each step of its swap and waits while `root` is recorded.
  const Recording before = record(true);
  const QTemporaryDir logs;
  const QString log = logs.filePath("passi");
  const int fd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0) << log.toStdString();
  int taken = 0;
  std::vector<Recording> recorded;
  runTellingSteps(
      job, [&] { recorded.push_back(record(false)); },
      [&](SwapAct act, const QString& path, const QString& to) {
        QString copy;
        const QByteArray listing = act == SwapAct::SyncFolder ? listingOf(path) : QByteArray();
        if (act == SwapAct::Unlink) {
          copy = logs.filePath(QString::number(taken));
          copyFile(path, copy);
        }
        const QByteArray line = QByteArray::number(int(act)) + '\t' + QByteArray::number(qulonglong(inodeOf(path))) +
                                '\t' + QFile::encodeName(path) + '\t' + QFile::encodeName(to) + '\t' +
                                QFile::encodeName(copy) + '\t' + listing + '\n';
        if (::write(fd, line.constData(), size_t(line.size())) != line.size()) ::_exit(8);
        ++taken;
      });
  if (fd >= 0) ::close(fd);
  const std::vector<Done> done = readLog(log);
  const int steps = int(recorded.size());
  EXPECT_EQ(done.size(), recorded.size());
  expectKeptAsRecorded(true);
  if (testing::Test::HasFailure()) return steps;

  for (int step = 0; step < steps; ++step) {
    if (at && !at(step, steps)) continue;
    SCOPED_TRACE(testing::Message() << "step " << step << " of " << steps);
    EXPECT_NO_FATAL_FAILURE(layRecording(recorded[size_t(step)]));
    if (testing::Test::HasFailure()) break;
    Cut cut(*this, before);
    cut.anyOrder = anyOrder_;
    cut.readLeft(recorded[size_t(step)], {done.begin(), done.begin() + step});
    EXPECT_NO_FATAL_FAILURE(cut.setAside());
    for (const Cut::State& state : cut.statesNotSeen(seen_)) {
      if (testing::Test::HasFatalFailure()) break;
      EXPECT_NO_FATAL_FAILURE(cut.build(state));
      check(state.description.c_str());
    }
    expectKeptAsRecorded(false);
    if (testing::Test::HasFailure()) break;
  }
  return steps;
}

}  // namespace zenfo::test
