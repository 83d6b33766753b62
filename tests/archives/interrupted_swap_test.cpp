// A restore and the index rebuild's chart swap killed at any step of their swap (a real child
// process ended there): what settles the folder next (at the start, a backup, a restore, a
// rebuild) leaves the whole old set of files or the whole new one, every data file readable, and
// no work folder behind. A record of a swap that cannot be settled keeps every work folder.
#include "backup_fixture.h"

#include "archives/backup_job.h"
#include "archives/index_rebuild.h"
#include "common/file_replacement.h"
#include "common/system_error_text.h"
#include "support/other_process.h"

namespace zenfo::test {
namespace {

class InterruptedSwap : public BackupTest {
 protected:
  // The steps a job run in a child process takes through its swap, when it is left to finish.
  int stepsOf(const std::function<void()>& job) {
    const QString count = archiveFolder() + "passi";
    const pid_t child = runElsewhere([&] {
      int steps = 0;
      setSwapStep([&] { ++steps; });
      job();
      QFile file(count);
      return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(steps)) > 0 ? 0 : 1;
    });
    EXPECT_EQ(exitCodeOf(child), 0);
    QFile file(count);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toInt() : 0;
  }
  // The job run in a child process that is ended just before its swap's step `step` (from 0).
  static void killedAt(int step, const std::function<void()>& job) {
    const pid_t child = runElsewhere([&] {
      int steps = 0;
      setSwapStep([&] {
        if (steps++ == step) ::_exit(7);
      });
      job();
      return 0;
    });
    EXPECT_EQ(exitCodeOf(child), 7);
  }

  // The data directory's own files with their digests: what a swap replaces. The company lock
  // file, the companies file's saved copy and the work folders are not the books.
  static std::map<std::string, std::string> books() {
    std::map<std::string, std::string> out;
    for (const auto& [name, digest] : snapshot())
      if (!QString::fromStdString(name).contains(u'/') && !QString::fromStdString(name).startsWith(".") &&
          !QString::fromStdString(name).startsWith("tmpdataz"))
        out[name] = digest;
    return out;
  }
  // Puts the data directory's own files back as `saved` holds them.
  static void putBack(const QTemporaryDir& saved) {
    for (const QString& name : QDir(DataPath).entryList(QDir::Files))
      if (!QFileInfo::exists(saved.filePath(name)) && name != activityLogName().mid(DataPath.size()))
        QFile::remove(DataPath + name);
    for (const QString& name : QDir(saved.path()).entryList(QDir::Files)) {
      QFile::remove(DataPath + name);
      ASSERT_TRUE(QFile::copy(saved.filePath(name), DataPath + name)) << name.toStdString();
    }
  }
  static void save(const QTemporaryDir& into) {
    for (const QString& name : QDir(DataPath).entryList(QDir::Files)) {
      if (name.startsWith("tmpdataz") || DataPath + name == activityLogName()) continue;
      ASSERT_TRUE(QFile::copy(DataPath + name, into.filePath(name))) << name.toStdString();
    }
  }
  // A restore of a backup of the model company taken before an account was added: the books
  // before it (saved into `saved`) and after it, the steps of its swap; the books are then put
  // back as they were before it.
  using Books = std::map<std::string, std::string>;
  struct Restore {
    QTemporaryDir saved;
    QString zip;
    std::function<void()> run;
    Books oldBooks, newBooks;
    int steps = 0;
  };
  void prepare(Restore& r) {
    runBackup({"Azienda modello", "2016", "copia", archiveFolder(), false, false});
    AccountRecord extra;
    extra.AccountName = "Conto dopo il backup";
    put("2016", "AA", "pc", "00999", extra.toRecord());
    save(r.saved);
    r.zip = archiveFolder() + "copia.zip";
    r.run = [zip = r.zip] { restoreBackupArchive(zip, DataPath, false); };
    r.oldBooks = books();
    r.steps = stepsOf(r.run);
    r.newBooks = books();
    ASSERT_NE(r.newBooks, r.oldBooks);
    putBack(r.saved);
  }
  // The next settling leaves the old books or the new ones (put back to the old for the next
  // kill) and no work folder.
  static void settlesWhole(const Restore& r) {
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    const auto after = books();
    EXPECT_TRUE(after == r.oldBooks || after == r.newBooks);
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
    if (after == r.newBooks) putBack(r.saved);
  }
  // Every data file of the directory opens.
  static void expectEveryFileReadable() {
    for (const QString& name : QDir(DataPath).entryList({"*.ISD"}, QDir::Files))
      EXPECT_TRUE(datafiles::opens(DataPath + name.chopped(4))) << name.toStdString();
  }
};

TEST_F(InterruptedSwap, ARestoreKilledAtAnyStepLeavesTheOldBooksOrTheNewOnes) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  // Four steps write and sync the record, two drop it; the rest are the renames and the syncs
  // of the folders they changed.
  ASSERT_GT(restore.steps, 2 * 40 + 6);
  for (int step = 0; step < restore.steps; ++step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(books(), restore.oldBooks);
    killedAt(step, restore.run);
    settlesWhole(restore);
    if (HasFailure()) break;
  }
  expectEveryFileReadable();
}

// The settling of a restore's swap killed at any of its own steps, in turn: of a swap stopped
// half-way through its renames (the settling moves them back) and of one stopped once they were
// all made (it drops the record). The next settling still leaves the old books or the new ones
// and no work folder.
TEST_F(InterruptedSwap, ItsSettlingKilledAtAnyStepIsSettledAgain) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  for (const int swapStep : {restore.steps / 2, restore.steps - 3}) {
    int settlingSteps = 0;
    for (bool settlingEnded = false; !settlingEnded; ++settlingSteps) {
      SCOPED_TRACE(testing::Message() << "swap killed at " << swapStep << ", its settling at " << settlingSteps);
      killedAt(swapStep, restore.run);
      // The settling takes every company: this workstation closes its own meanwhile.
      unmarkCompanyInUse();
      const pid_t child = runElsewhere([&] {
        int step = 0;
        setSwapStep([&] {
          if (step++ == settlingSteps) ::_exit(7);
        });
        return settleLeftOverWork(DataPath) ? 1 : 0;
      });
      const int ended = exitCodeOf(child);
      ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
      ASSERT_TRUE(ended == 7 || ended == 0) << ended;
      settlingEnded = ended == 0;
      settlesWhole(restore);
      if (HasFailure()) return;
    }
    // Settling half a swap moves its renames back one step each; settling a whole one only
    // syncs and drops the record.
    EXPECT_GT(settlingSteps, 3);
  }
  expectEveryFileReadable();
}

TEST_F(InterruptedSwap, TheRebuildsChartSwapKilledAtAnyStepLeavesAWholeChart) {
  const auto chart = dump("2016", "AA", "pc");
  const auto rebuildChart = [] {
    workingContext().forget<AccountRecord>();
    RebuildChartFile();
  };
  const int steps = stepsOf(rebuildChart);
  ASSERT_GT(steps, 6);
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE(step);
    killedAt(step, rebuildChart);
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    EXPECT_EQ(dump("2016", "AA", "pc"), chart);
    EXPECT_TRUE(exists("2016", "AA", "pc"));
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
    if (HasFailure()) break;
  }
}

// A rename of the rebuild's chart swap that fails (a file the system will not let go) is said
// with its own reason, not with that of moving the others back, and the chart stays as it was.
TEST_F(InterruptedSwap, TheRebuildsChartSwapThatCannotRenameSaysWhyAndKeepsTheChart) {
  const auto chart = dump("2016", "AA", "pc");
  int renames = 0;
  const FileRename previous = setFileRename([&](const QString& from, const QString& to) {
    if (++renames == 2) {
      errno = EACCES;
      return false;
    }
    return QFile::rename(from, to);
  });
  messages.clear();
  workingContext().forget<AccountRecord>();
  RebuildChartFile();
  setFileRename(previous);
  ASSERT_EQ(renames, 2);
  ASSERT_EQ(messages.prompts().size(), 1);
  EXPECT_TRUE(messages.prompts().front().contains("(" + systemErrorText(EACCES) + ")"))
      << messages.prompts().front().toStdString();
  EXPECT_EQ(dump("2016", "AA", "pc"), chart);
  EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
}

TEST_F(InterruptedSwap, ASwapThatCannotBeSettledKeepsEveryWorkFolderAndIsSaid) {
  const QString zip = [&] {
    runBackup({"Azienda modello", "2016", "copia", archiveFolder(), false, false});
    return archiveFolder() + "copia.zip";
  }();
  killedAt(10, [&] { restoreBackupArchive(zip, DataPath, false); });
  const QStringList left = entriesFrom(".lavoro-");
  ASSERT_EQ(left.size(), 2); // the extracted files' and the set-aside ones'
  // Something else took a place the swap had emptied: nothing is guessed.
  QString emptied;
  for (const QString& folder : left)
    for (const QString& name : QDir(DataPath + folder).entryList(QDir::Files))
      if (!QFileInfo::exists(DataPath + name) && name.endsWith(".ISD")) emptied = name;
  ASSERT_FALSE(emptied.isEmpty());
  writeFile(emptied, "altro");
  const std::optional<QString> unsettled = settleLeftOverWork(DataPath);
  ASSERT_TRUE(unsettled.has_value());
  EXPECT_TRUE(unsettled->contains("alcuni file sono stati spostati nel frattempo")) << unsettled->toStdString();
  EXPECT_EQ(entriesFrom(".lavoro-"), left);
  // The backup and the restore refuse to work over it, saying why.
  messages.clear();
  runBackup({"Azienda modello", "2016", "copia2", archiveFolder(), false, false});
  EXPECT_EQ(messages.prompts(), QStringList{"Il backup non è stato effettuato\n" + *unsettled});
  EXPECT_EQ(entriesFrom(".lavoro-"), left);

  // Once the stray file is gone, the swap is undone and the folders go.
  ASSERT_TRUE(QFile::remove(DataPath + emptied));
  EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
  EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
  expectEveryFileReadable();
}

} // namespace
} // namespace zenfo::test
