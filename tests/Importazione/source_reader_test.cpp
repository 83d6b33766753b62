// The reader kept waiting for the next file: handed out only when it can serve that file under
// the limits in force, replaced once the event loop runs, and ended with the standby.
#include "Importazione/source_reader.h"

#include "support/gui_test.h"

#include "generated_workbook.h"
#include "reader_processes.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <csignal>

namespace zenfo::test {
namespace {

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

// The tool holds itself to its caps whatever the reader sends: a table past them (here caps set
// under those the reader keeps to) is refused as its rows arrive and the reader ended; the next
// table comes from a new one.
TEST_F(ReaderStandbyTest, ATablePastTheToolsCapsIsRefusedAsItsRowsArriveAndItsReaderEnded) {
  const QString path = writeWorkbook(folder.filePath("righe.xls"), QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Clienti')
for c in range(3):
  sheet.write(0, c, 'Campo %d' % c)
  for r in range(1, 4): sheet.write(r, c, 'Forlì %d' % r)
book.add_sheet('Fornitori').write(0, 0, 'Nome')
book.save(sys.argv[1])
)"));
  struct Case {
    const char* what;
    TableCaps caps;
    QString refusal;
  };
  const QString tooLarge = "troppo grande per un elenco di clienti o fornitori";
  // Each row is three cells of 8 bytes.
  const std::vector<Case> cases = {
      {"cells", {8, 1 << 20}, "Il foglio Clienti ha più di 8 celle (già 3 righe di 3 colonne): " + tooLarge},
      {"text", {1000, 30}, "Il foglio Clienti ha più di 30 byte di testo: " + tooLarge},
      {"within both", {9, 72}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setSourceReaderLimits({qint64(1) << 30, 30000, c.caps});
    SourceReader reader;
    ASSERT_EQ(reader.open(path).tables, (QStringList{"Clienti", "Fornitori"}));
    const qint64 pid = reader.processId();
    const SourceTableRead read = reader.readTable("Clienti");
    EXPECT_EQ(read.failure, c.refusal);
    EXPECT_EQ(read.table.rows.size(), c.refusal.isEmpty() ? 3u : 0u);
    if (!c.refusal.isEmpty()) {
      EXPECT_TRUE(ends(pid));
    }
    EXPECT_EQ(reader.readTable("Fornitori").table.fields, QStringList{"Nome"});
  }
}

} // namespace
} // namespace zenfo::test
