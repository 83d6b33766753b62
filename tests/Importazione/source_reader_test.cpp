// The reader kept waiting for the next file: handed out only when it can serve that file under
// the limits in force, replaced once the event loop runs, and ended with the standby.
#include "Importazione/source_reader.h"

#include "support/gui_test.h"

#include "generated_workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <set>

namespace zenfo::test {
namespace {

// The reader processes this test program has started that have not ended yet.
std::set<qint64> livingReaders() {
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

// The readers started since `before` was taken (those ended meanwhile are no matter).
std::set<qint64> startedSince(const std::set<qint64>& before) {
  std::set<qint64> now = livingReaders();
  for (const qint64 pid : before) now.erase(pid);
  return now;
}

qint64 theOneStartedSince(const std::set<qint64>& before) {
  const std::set<qint64> started = startedSince(before);
  EXPECT_EQ(started.size(), 1u);
  return started.empty() ? 0 : *started.begin();
}

// Whether the process ends within ten seconds (one already reaped has ended).
bool ends(qint64 pid) {
  const int handle = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (handle < 0) return errno == ESRCH;
  pollfd watch{handle, POLLIN, 0};
  const bool ended = poll(&watch, 1, 10000) == 1;
  close(handle);
  return ended;
}

qint64 addressSpaceLimit(qint64 pid) {
  QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
  if (!limits.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : limits.readAll().split('\n'))
    if (line.startsWith("Max address space")) return line.simplified().split(' ').value(3).toLongLong();
  return -1;
}

class ReaderStandbyTest : private ApplicationGuard, public ::testing::Test {
 protected:
  ReaderStandbyTest() {
    workbook = writeWorkbook(folder.filePath("fogli.xls"), QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
for name in ['Clienti', 'Fornitori']:
  book.add_sheet(name).write(0, 0, 'Nome')
book.save(sys.argv[1])
)"));
  }
  ~ReaderStandbyTest() override { setSourceReaderLimits(limits); }

  QTemporaryDir folder;
  QString workbook;
  const SourceReaderLimits limits = setSourceReaderLimits({});
};

TEST_F(ReaderStandbyTest, HandsOutTheWaitingReaderOnlyWhenItCanServeUnderTheLimitsInForce) {
  const SourceReaderLimits tighter{qint64(256) << 20, 30000};
  struct Case {
    const char* what;
    bool killed;   // the waiting reader dies before the file is picked
    bool limited;  // the limits change before the file is picked
  };
  for (const Case& c : {Case{"waiting", false, false}, Case{"died while waiting", true, false},
                        Case{"started under other limits", false, true}}) {
    SCOPED_TRACE(c.what);
    setSourceReaderLimits({});
    ReaderStandby standby;
    const std::set<qint64> before = livingReaders();
    standby.start();
    ASSERT_TRUE(standby.waitUntilReady());
    const qint64 waiting = theOneStartedSince(before);
    if (c.killed) {
      kill(pid_t(waiting), SIGKILL);
      ASSERT_TRUE(ends(waiting));
    }
    if (c.limited) setSourceReaderLimits(tighter);
    SourceReader reader = standby.take();
    EXPECT_EQ(reader.open(workbook).tables, (QStringList{"Clienti", "Fornitori"}));
    EXPECT_EQ(reader.processId() == waiting, !c.killed && !c.limited);
    EXPECT_EQ(addressSpaceLimit(reader.processId()), (c.limited ? tighter : SourceReaderLimits{}).memoryBytes);
  }
}

TEST_F(ReaderStandbyTest, IsReplacedOnceTheEventLoopRunsAndWhatIsLeftEndsWithIt) {
  qint64 next = 0;
  SourceReader taken;
  {
    ReaderStandby standby;
    std::set<qint64> before = livingReaders();
    standby.start();
    ASSERT_TRUE(standby.waitUntilReady());
    const qint64 first = theOneStartedSince(before);
    before = livingReaders();
    taken = standby.take();
    EXPECT_EQ(taken.processId(), first);
    // Nothing is started while the tool is busy with the file picked.
    EXPECT_FALSE(standby.waitUntilReady());
    EXPECT_TRUE(startedSince(before).empty());
    QCoreApplication::processEvents();
    ASSERT_TRUE(standby.waitUntilReady());
    next = theOneStartedSince(before);
    EXPECT_NE(next, first);
  }
  EXPECT_TRUE(ends(next));
  // The reader taken serves its file, and a second file gets a process of its own.
  const qint64 first = taken.processId();
  EXPECT_EQ(taken.open(workbook).tables, (QStringList{"Clienti", "Fornitori"}));
  EXPECT_EQ(taken.processId(), first);
  EXPECT_EQ(taken.open(workbook).tables, (QStringList{"Clienti", "Fornitori"}));
  EXPECT_NE(taken.processId(), first);
  EXPECT_TRUE(ends(first));
}

} // namespace
} // namespace zenfo::test
