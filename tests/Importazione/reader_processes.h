// The reader processes a test program has started, seen from /proc, and their ends.
#pragma once

#include <QDir>
#include <QFile>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

namespace zenfo::test {

// The reader processes this test program has started that have not ended yet.
inline std::set<qint64> livingReaders() {
  std::set<qint64> found;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // pid (name) state ppid ...
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (!line.contains("(importazione-le)") || rest.size() < 2) continue;
    if (rest[0] != "Z" && rest[1].toLongLong() == getpid()) found.insert(pid);
  }
  return found;
}

// Those of `pids` that have ended once the first of them ends, waited for up to ten seconds (one
// already reaped has ended); none when none ends.
inline std::set<qint64> endedOf(const std::set<qint64>& pids) {
  std::set<qint64> ended;
  std::vector<pollfd> watches;
  std::vector<qint64> watched;
  for (const qint64 pid : pids) {
    const int handle = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (handle < 0) {
      if (errno == ESRCH) ended.insert(pid);
      continue;
    }
    watches.push_back({handle, POLLIN, 0});
    watched.push_back(pid);
  }
  if (ended.empty() && !watches.empty()) poll(watches.data(), nfds_t(watches.size()), 10000);
  // Those the first poll did not see end are looked at again, without waiting.
  if (!watches.empty()) poll(watches.data(), nfds_t(watches.size()), 0);
  for (std::size_t i = 0; i < watches.size(); ++i) {
    if (watches[i].revents & POLLIN) ended.insert(watched[i]);
    close(watches[i].fd);
  }
  return ended;
}

// Whether the process ends within ten seconds.
inline bool ends(qint64 pid) { return endedOf({pid}).size() == 1; }

} // namespace zenfo::test
