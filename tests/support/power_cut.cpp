#include "support/power_cut.h"

#include "support/other_process.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include <fcntl.h>
#include <malloc.h>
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

// A synced folder's entries, as the log keeps them: name and inode, each after a '/'.
QByteArray listingOf(const QString& folder) {
  QByteArray out;
  for (const QString& name :
       QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    out += '/' + QFile::encodeName(name) + '/' + QByteArray::number(qulonglong(inodeOf(folder + u'/' + name)));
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

}  // namespace

PowerCuts::PowerCuts(QString root, QStringList keep) : root_(std::move(root)), keep_(std::move(keep)) {
  if (!root_.endsWith(u'/')) root_ += u'/';
  // Thousands of states each read whole files into memory and let them go: with the allocator's
  // defaults every release gave the heap's top back to the system and every read took it again,
  // each time flushing the address space's mappings on every core, which made most of a run's
  // system time. The heap's top is kept instead, here and in the job's children.
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
}

std::set<ino_t> PowerCuts::inodes() const {
  std::set<ino_t> out;
  QDirIterator it(root_, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) out.insert(inodeOf(it.next()));
  return out;
}

std::vector<PowerCuts::Done> PowerCuts::run(int stopAt, const std::function<void()>& job) {
  const QTemporaryDir logs;
  const QString log = logs.filePath("passi");
  const pid_t child = runElsewhere([&] {
    const int fd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    int steps = 0;
    setSwapWatch([&](SwapAct act, const QString& path, const QString& to) {
      if (steps == stopAt) ::_exit(7);
      QString copy;
      const QByteArray listing = act == SwapAct::SyncFolder ? listingOf(path) : QByteArray();
      if (act == SwapAct::Unlink) {
        copy = logs.filePath(QString::number(steps));
        copyFile(path, copy);
      }
      const QByteArray line = QByteArray::number(int(act)) + '\t' + QByteArray::number(qulonglong(inodeOf(path))) + '\t' +
                              QFile::encodeName(path) + '\t' + QFile::encodeName(to) + '\t' + QFile::encodeName(copy) +
                              '\t' + listing + '\n';
      if (::write(fd, line.constData(), size_t(line.size())) != line.size()) ::_exit(8);
      ++steps;
    });
    job();
    return 0;
  });
  EXPECT_EQ(exitCodeOf(child), stopAt < 0 ? 0 : 7);
  std::vector<Done> done;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return done;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> parts = line.split('\t');
    if (parts.size() != 6) continue;
    QString copy;
    if (!parts[4].isEmpty()) {
      // The removed record's copy outlives the log's folder.
      copy = removedRecords_.filePath(QString::number(done.size()));
      QFile::remove(copy);
      copyFile(QFile::decodeName(parts[4]), copy);
    }
    std::set<std::pair<QString, ino_t>> listed;
    const QList<QByteArray> entries = parts[5].split('/');
    for (qsizetype e = 1; e + 1 < entries.size(); e += 2)
      listed.insert({QFile::decodeName(entries[e]), ino_t(entries[e + 1].toULongLong())});
    done.push_back({SwapAct(parts[0].toInt()), QFile::decodeName(parts[2]), QFile::decodeName(parts[3]),
                    ino_t(parts[1].toULongLong()), copy, std::move(listed)});
  }
  return done;
}

int PowerCuts::stepsOf(const std::function<void()>& job) { return int(run(-1, job).size()); }

void PowerCuts::copyTree(const QString& from, const QString& to) const {
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(from).relativeFilePath(path);
    if (keep_.contains(relative)) continue;
    if (it.fileInfo().isDir()) {
      ASSERT_TRUE(QDir().mkpath(to + u'/' + relative));
    } else {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(to + u'/' + relative).path()));
      ASSERT_TRUE(copyFile(path, to + u'/' + relative)) << relative.toStdString();
    }
  }
}

void PowerCuts::clearRoot() const {
  for (const QFileInfo& entry : QDir(root_).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (keep_.contains(entry.fileName())) continue;
    if (entry.isDir() && !entry.isSymLink())
      QDir(entry.filePath()).removeRecursively();
    else
      QFile::remove(entry.filePath());
  }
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

QByteArray digestOf(const QString& path) {
  QFile file(path);
  return QCryptographicHash::hash(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"),
                                  QCryptographicHash::Md5)
      .toHex();
}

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

// One step's cut. What the job left is read once, and each state is worked out as a tree of what
// it holds before anything is laid out, so that only the states no earlier cut left are built.
// What a state may differ in (the work folders, the files the renames and the record's removal
// name, the files no sync reached) is moved aside once and linked back into `root` for each
// state: a state costs a link per file rather than a copy. A file a state reads empty is made
// anew, never cut through its link, and a check that writes into a shared file in place is
// reported, as the states after it would no longer be what the job left.
struct PowerCuts::Cut {
  struct State {
    bool dataLost = false;
    size_t undone = 0;
    QStringList lost;  // folder entries lost, under `root`
    std::string description;
  };

  explicit Cut(const PowerCuts& cuts);
  void readLeft(std::vector<Done> steps);
  [[nodiscard]] std::vector<State> statesNotSeen(std::set<QByteArray>& seen) const;
  void setAside();
  void build(const State& state) const;
  void expectAsideAsLeft() const;

 private:
  struct Mark {
    off_t size = 0;
    timespec modified{};
  };
  [[nodiscard]] std::vector<State> states() const;
  [[nodiscard]] bool entryKept(const QString& path, ino_t inode) const;
  [[nodiscard]] Tree treeOf(const State& state) const;
  [[nodiscard]] QStringList losable(const Tree& tree, size_t undone) const;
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
  QStringList touched_;                     // what the job and a settling can change, under `root`
  std::unique_ptr<QTemporaryDir> aside_;
  bool linked_ = false;                     // whether states share the files aside by links
  std::map<QString, Mark> marks_;           // the files aside, by name under `root`
};

namespace {

[[nodiscard]] bool statOf(const QString& path, struct stat& info) {
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool recordIn(const Tree& tree) {
  return std::any_of(tree.begin(), tree.end(), [](const auto& e) { return e.first.endsWith(QStringLiteral("/.scambio")); });
}

}  // namespace

PowerCuts::Cut::Cut(const PowerCuts& cuts) : cuts_(cuts), root_(cuts.root_), before_(cuts.inodes()) {
  QDirIterator was(root_, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (was.hasNext()) {
    const QString path = QDir::cleanPath(was.next());
    placesBefore_[path] = inodeOf(path);
  }
  for (const QFileInfo& entry : QDir(root_).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    foldersBefore_.insert(inodeOf(entry.filePath()));
}

void PowerCuts::Cut::readLeft(std::vector<Done> steps) {
  done_ = std::move(steps);
  QDirIterator all(root_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                   QDirIterator::Subdirectories);
  while (all.hasNext()) {
    const QString path = QDir::cleanPath(all.next());
    if (cuts_.keep_.contains(path.mid(root_.size()))) continue;
    const bool folder = all.fileInfo().isDir();
    left_[path] = {inodeOf(path), folder ? QByteArray() : digestOf(path), path};
    if (path.endsWith(QStringLiteral("/.scambio"))) {
      QFile file(path);
      contents_[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
  }
  for (const Done& d : done_)
    if (d.act == SwapAct::Unlink) {
      QFile file(d.copy);
      contents_[d.copy] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
  findUnsynced();
  findUndoable();
  findTouched();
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
  for (const QString& name : QDir(root_).entryList({".lavoro-*"}, QDir::Dirs | QDir::Hidden)) touched_ << name;
  for (const Done& d : done_)
    if (d.act == SwapAct::Rename || d.act == SwapAct::Unlink)
      for (const QString& path : {d.path, d.to})
        if (!path.isEmpty() && !path.contains(QStringLiteral("/.lavoro-"))) touched_ << QDir(root_).relativeFilePath(path);
  touched_ << unsynced_;
  touched_.removeDuplicates();
}

// Whether a sync of the folder of `path` found it there as the entry of `inode`.
bool PowerCuts::Cut::entryKept(const QString& path, ino_t inode) const {
  const QString folder = folderOf(path);
  const std::pair<QString, ino_t> entry{QFileInfo(path).fileName(), inode};
  return std::any_of(done_.begin(), done_.end(), [&](const Done& d) {
    return d.act == SwapAct::SyncFolder && QDir(d.path).absolutePath() == folder && d.listed.count(entry);
  });
}

// What a state holds, worked out without building it.
Tree PowerCuts::Cut::treeOf(const State& state) const {
  Tree tree = left_;
  if (state.dataLost)
    for (const QString& name : unsynced_) tree[QDir::cleanPath(root_ + name)].digest = "empty";
  for (size_t n = 0; n < state.undone; ++n) {
    const Done& d = *undoable_[undoable_.size() - 1 - n];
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
QStringList PowerCuts::Cut::losable(const Tree& tree, size_t undone) const {
  QStringList made;
  for (const Done& d : done_)
    if (d.act == SwapAct::Rename && std::find(undoable_.end() - qsizetype(undone), undoable_.end(), &d) == undoable_.end())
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
  std::vector<State> out;
  for (size_t undone = 0; undone <= undoable_.size(); ++undone) {
    for (const bool dataLost : {false, true}) {
      if (dataLost && unsynced_.isEmpty()) continue;
      std::string description = undone == 0 && !dataLost ? "killed" : (dataLost ? "unsynced data lost" : "");
      if (undone > 0)
        description += (dataLost ? ", the last " : "the last ") + std::to_string(undone) + " of " +
                       std::to_string(undoable_.size()) + " renames not synced undone";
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
  QDirIterator it(aside_->path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat info {};
    ASSERT_TRUE(statOf(path, info)) << path.toStdString();
    marks_[path.mid(aside_->path().size() + 1)] = {info.st_size, info.st_mtim};
  }
}

// Puts what was set aside back into `root`: a link to each file, or an empty file of its own for
// one no sync reached when the data not synced is lost.
void PowerCuts::Cut::linkBack(bool dataLost) const {
  QDirIterator it(aside_->path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString relative = from.mid(aside_->path().size() + 1);
    const QString to = root_ + relative;
    if (cuts_.keep_.contains(relative)) continue;
    if (it.fileInfo().isDir()) {
      ASSERT_TRUE(QDir().mkpath(to));
      continue;
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
    const QByteArray target = QFile::encodeName(to);
    if (dataLost && unsynced_.contains(relative)) {
      struct stat info {};
      const int fd = statOf(from, info) ? ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777) : -1;
      ASSERT_TRUE(fd >= 0 && ::close(fd) == 0) << relative.toStdString();
      continue;
    }
    const bool linked = linked_ && ::link(QFile::encodeName(from).constData(), target.constData()) == 0;
    ASSERT_TRUE(linked || copyFile(from, to)) << relative.toStdString();
  }
  if (dataLost) {
    for (const QString& name : unsynced_) ASSERT_TRUE(QFileInfo::exists(root_ + name)) << name.toStdString();
  }
}

void PowerCuts::Cut::build(const State& state) const {
  for (const QString& name : QDir(root_).entryList({".lavoro-*"}, QDir::Dirs | QDir::Hidden))
    QDir(root_ + name).removeRecursively();
  for (const QString& name : touched_) QFile::remove(root_ + name);
  ASSERT_NO_FATAL_FAILURE(linkBack(state.dataLost));
  for (size_t n = 0; n < state.undone; ++n) {
    const Done& d = *undoable_[undoable_.size() - 1 - n];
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

// A check may rename and remove what a state holds, but a file shared by links must keep what
// the job left in it for the states built after.
void PowerCuts::Cut::expectAsideAsLeft() const {
  if (!linked_) return;
  for (const auto& [name, mark] : marks_) {
    struct stat info {};
    const bool kept = statOf(aside_->filePath(name), info) && info.st_size == mark.size &&
                      info.st_mtim.tv_sec == mark.modified.tv_sec && info.st_mtim.tv_nsec == mark.modified.tv_nsec;
    EXPECT_TRUE(kept) << "the check wrote into " << name.toStdString()
                      << " in place, which the states built after it share";
  }
}

void PowerCuts::cutAt(int step, const std::function<void()>& job, const std::function<void(const char*)>& check) {
  Cut cut(*this);
  cut.readLeft(run(step, job));
  ASSERT_NO_FATAL_FAILURE(cut.setAside());
  for (const Cut::State& state : cut.statesNotSeen(seen_)) {
    ASSERT_NO_FATAL_FAILURE(cut.build(state));
    check(state.description.c_str());
    cut.expectAsideAsLeft();
  }
}

}  // namespace zenfo::test
