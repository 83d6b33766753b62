#include "support/power_cut.h"

#include "support/other_process.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace zenfo::test {

namespace {

ino_t inodeOf(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

PowerCuts::PowerCuts(QString root, QStringList keep) : root_(std::move(root)), keep_(std::move(keep)) {
  if (!root_.endsWith(u'/')) root_ += u'/';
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
      if (act == SwapAct::Unlink) {
        copy = logs.filePath(QString::number(steps));
        QFile::copy(path, copy);
      }
      const QByteArray line = QByteArray::number(int(act)) + '\t' + QByteArray::number(qulonglong(inodeOf(path))) + '\t' +
                              QFile::encodeName(path) + '\t' + QFile::encodeName(to) + '\t' + QFile::encodeName(copy) +
                              '\n';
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
    if (parts.size() != 5) continue;
    QString copy;
    if (!parts[4].isEmpty()) {
      // The removed record's copy outlives the log's folder.
      copy = removedRecords_.filePath(QString::number(done.size()));
      QFile::remove(copy);
      QFile::copy(QFile::decodeName(parts[4]), copy);
    }
    done.push_back({SwapAct(parts[0].toInt()), QFile::decodeName(parts[2]), QFile::decodeName(parts[3]),
                    ino_t(parts[1].toULongLong()), copy});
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
      ASSERT_TRUE(QFile::copy(path, to + u'/' + relative)) << relative.toStdString();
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

void PowerCuts::cutAt(int step, const std::function<void()>& job, const std::function<void(const char*)>& check) {
  const std::set<ino_t> before = inodes();
  const std::vector<Done> done = run(step, job);

  // Files made since the job began that no sync reached, as they are named now.
  std::set<ino_t> synced;
  for (const Done& d : done)
    if (d.act == SwapAct::SyncFile) synced.insert(d.inode);
  QStringList unsynced;
  QDirIterator it(root_, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const ino_t inode = inodeOf(path);
    if (!before.count(inode) && !synced.count(inode)) unsynced << QDir(root_).relativeFilePath(path);
  }
  // Renames and removals no later sync of both their folders made stand, in the order taken.
  std::vector<const Done*> undoable;
  for (size_t i = 0; i < done.size(); ++i) {
    const Done& d = done[i];
    if (d.act != SwapAct::Rename && d.act != SwapAct::Unlink) continue;
    const QStringList folders{folderOf(d.path), folderOf(d.act == SwapAct::Rename ? d.to : d.path)};
    bool stands = true;
    for (const QString& folder : folders) {
      bool synced = false;
      for (size_t j = i + 1; j < done.size() && !synced; ++j)
        synced = done[j].act == SwapAct::SyncFolder && QDir(done[j].path).absolutePath() == folder;
      stands = stands && synced;
    }
    if (!stands) undoable.push_back(&d);
  }

  // What the job and a settling can change: the work folders, and the files the renames and the
  // removal of a record name. Only these are kept aside and put back for each state.
  QStringList touched;
  for (const QString& name : QDir(root_).entryList({".lavoro-*"}, QDir::Dirs | QDir::Hidden)) touched << name;
  for (const Done& d : done)
    if (d.act == SwapAct::Rename || d.act == SwapAct::Unlink)
      for (const QString& path : {d.path, d.to})
        if (!path.isEmpty() && !path.contains(QStringLiteral("/.lavoro-"))) touched << QDir(root_).relativeFilePath(path);
  touched << unsynced;
  touched.removeDuplicates();
  const QTemporaryDir killed;
  for (const QString& name : touched) {
    const QString path = root_ + name;
    if (QFileInfo(path).isDir()) {
      ASSERT_TRUE(QDir().mkpath(killed.filePath(name)));
      ASSERT_NO_FATAL_FAILURE(copyTree(path, killed.filePath(name)));
    } else if (QFileInfo::exists(path) && !QFileInfo::exists(killed.filePath(name))) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(killed.filePath(name)).path()) && QFile::copy(path, killed.filePath(name)));
    }
  }
  const auto rebuild = [&](bool dataLost, size_t undone) {
    for (const QString& name : QDir(root_).entryList({".lavoro-*"}, QDir::Dirs | QDir::Hidden))
      QDir(root_ + name).removeRecursively();
    for (const QString& name : touched) QFile::remove(root_ + name);
    ASSERT_NO_FATAL_FAILURE(copyTree(killed.path(), root_));
    if (dataLost) {
      for (const QString& name : unsynced) ASSERT_TRUE(QFile::resize(root_ + name, 0)) << name.toStdString();
    }
    for (size_t n = 0; n < undone; ++n) {
      const Done& d = *undoable[undoable.size() - 1 - n];
      if (d.act == SwapAct::Unlink) {
        if (!QFileInfo::exists(d.path)) QFile::copy(d.copy, d.path);
      } else if (QFileInfo::exists(d.to) && !QFileInfo::exists(d.path) && QDir(folderOf(d.path)).exists()) {
        ASSERT_TRUE(QFile::rename(d.to, d.path)) << d.to.toStdString();
      }
    }
  };
  check("killed");
  if (unsynced.isEmpty() && undoable.empty()) return;
  ASSERT_NO_FATAL_FAILURE(rebuild(true, 0));
  check("unsynced data lost");
  if (undoable.empty()) return;
  ASSERT_NO_FATAL_FAILURE(rebuild(true, undoable.size()));
  check("unsynced data lost, every rename not synced undone");
  if (undoable.size() < 2) return;
  ASSERT_NO_FATAL_FAILURE(rebuild(false, undoable.size() / 2));
  check("the later half of the renames not synced undone");
}

}  // namespace zenfo::test
