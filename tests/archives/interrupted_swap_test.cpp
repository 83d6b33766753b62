// A restore (of a company-year and of the whole folder), the index rebuild's chart swap and a
// company-year deletion stopped at any step of their swap by a kill or a power cut (a real child
// process ended there, then each state a power loss may leave built from what it did): what
// settles the folder next (at the start, a backup, a restore, a rebuild) leaves the whole old set
// of files or the whole new one, every data file readable and none empty, and no work folder
// behind. A record of a swap that cannot be settled keeps every work folder, and the companies
// it touches cannot be opened until it is settled.
#include "backup_fixture.h"

#include "archives/backup_job.h"
#include "archives/company_year_deletion.h"
#include "archives/index_rebuild.h"
#include "archives/program_file_names.h"
#include "common/companies_list.h"
#include "common/file_replacement.h"
#include "common/program_release.h"
#include "common/whole_file.h"
#include "common/system_error_text.h"
#include "support/other_process.h"
#include "support/power_cut.h"
#include "support/previous_release_records.h"
#include "support/swap_faults.h"

#include <QCryptographicHash>

#include <utility>

#include <sys/mount.h>
#include <sys/stat.h>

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
  void prepare(Restore& r, bool wholeFolder = false) {
    EXPECT_TRUE(runBackup({"Azienda modello", "2016", "copia", archiveFolder(), wholeFolder, false}).done());
    AccountRecord extra;
    extra.AccountName = "Conto dopo il backup";
    put("2016", "AA", "pc", "00999", extra.toRecord());
    put("2016", "AB", "pc", "00999", extra.toRecord());
    save(r.saved);
    r.zip = archiveFolder() + "copia.zip";
    r.run = [zip = r.zip, wholeFolder] { restoreBackupArchive(zip, DataPath, wholeFolder); };
    r.oldBooks = books();
    r.steps = stepsOf(r.run);
    r.newBooks = books();
    ASSERT_NE(r.newBooks, r.oldBooks);
    putBack(r.saved);
  }
  // The next settling leaves the old books or the new ones, every data file readable (put back
  // to the old for the next kill), and no work folder.
  static void settlesWhole(const Restore& r) {
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    const auto after = books();
    EXPECT_TRUE(after == r.oldBooks || after == r.newBooks);
    expectEveryFileReadable();
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
    if (after == r.newBooks) putBack(r.saved);
  }
  // Every data file of the directory opens, and no data file or map is empty.
  static void expectEveryFileReadable() {
    for (const QString& name : QDir(DataPath).entryList({"*.ISD"}, QDir::Files))
      EXPECT_TRUE(datafiles::opens(DataPath + name.chopped(4))) << name.toStdString();
    for (const QFileInfo& file : QDir(DataPath).entryInfoList({"*.ISD", "*.ISM"}, QDir::Files))
      EXPECT_GT(file.size(), 0) << file.fileName().toStdString();
  }

  PowerCuts cuts{DataPath, {".aziende-in-uso"}};

  // The jobs that replace the books through a swap: the rebuild's chart swap, and a restore of a
  // company-year or of the whole folder (its Restore prepared first).
  struct ReplacingJob {
    const char* what;
    bool wholeFolder;
    bool rebuild;
  };
  static constexpr ReplacingJob replacingJobs[] = {
      {"the rebuild", false, true}, {"a company-year restore", false, false}, {"a whole-folder restore", true, false}};
  // The job, its restore prepared when it is one: run here, it says whether it was done.
  std::function<bool()> prepared(const ReplacingJob& job, Restore& restore) {
    if (!job.rebuild) prepare(restore, job.wholeFolder);
    if (job.rebuild)
      return [] {
        workingContext().forget<AccountRecord>();
        RebuildChartFile();
        return IsamStatus == isam::Ok;
      };
    return [&restore, wholeFolder = job.wholeFolder] {
      return restoreBackupArchive(restore.zip, DataPath, wholeFolder).result == RestoreDone;
    };
  }

  // The work folders a swap stopped half-way left: the one the files in place went to, which holds
  // its record, and the new files'.
  struct WorkFolders {
    QString aside, staging;
  };
  static WorkFolders workFolders() {
    WorkFolders out;
    for (const QString& name : entriesFrom(".lavoro-"))
      (QFileInfo::exists(DataPath + name + "/.scambio") ? out.aside : out.staging) = DataPath + name + u'/';
    return out;
  }

  // The job run with a rename refused half-way: it says it was not done, and the books, as `saved`
  // holds them, stay, each file the very one it was (an inode of its own: renamed back, never
  // copied), now and after the next start's settling.
  void renamesRefusedPartWayLeaveTheOldBooks(const char* what, const QTemporaryDir& saved, const std::function<bool()>& job) {
    SCOPED_TRACE(what);
    const auto inodes = [] {
      std::map<QString, ino_t> out;
      for (const QFileInfo& file : QDir(DataPath).entryInfoList(QDir::Files)) {
        struct stat info {};
        if (file.filePath() != activityLogName() && ::lstat(QFile::encodeName(file.filePath()).constData(), &info) == 0)
          out[file.fileName()] = info.st_ino;
      }
      return out;
    };
    const Books before = books();
    const int renames = swapStepsOf([&] { job(); }).renames;
    ASSERT_GT(renames, 1);
    putBack(saved);
    ASSERT_EQ(books(), before);
    const auto placedBefore = inodes();
    EXPECT_FALSE(doneWith([&] { failRename(renames / 2, EACCES); }, job));
    EXPECT_EQ(books(), before);
    EXPECT_EQ(inodes(), placedBefore);
    unmarkCompanyInUse();
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
    EXPECT_EQ(books(), before);
    EXPECT_EQ(inodes(), placedBefore);
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
  }

  // A power cut, not only a kill: the extracted files are synced before anything moves, and the
  // record goes only once every rename is on disk. Every state a cut leaves is built at every
  // sixth step of the swap and at each of its last steps (the folders' syncs and the record's
  // removal).
  void cutRestore(bool wholeFolder, const std::function<bool(int step, int steps)>& at = [](int step, int steps) {
    return step % 6 == 0 || step >= steps - 8;
  }) {
    Restore restore;
    ASSERT_NO_FATAL_FAILURE(prepare(restore, wholeFolder));
    ASSERT_EQ(books(), restore.oldBooks);
    const int steps = cuts.cutAtEachStep(
        restore.run,
        [&](const char* state) {
          SCOPED_TRACE(state);
          expectEveryRecordReadByThePreviousRelease(DataPath, "AA", wholeFolder ? "" : "AB");
          settlesWhole(restore);
        },
        at);
    EXPECT_EQ(steps, restore.steps);
  }
};

TEST_F(InterruptedSwap, ARestoreKilledAtAnyStepLeavesTheOldBooksOrTheNewOnes) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  // Each new file's sync, four steps to write and sync the record, two to drop it; the rest are
  // the renames and the syncs of the folders they changed.
  ASSERT_GT(restore.steps, 3 * 40 + 6);
  int records = 0;
  for (int step = 0; step < restore.steps; ++step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(books(), restore.oldBooks);
    killedAt(step, restore.run);
    // A workstation not yet upgraded meets the record meanwhile: it refuses this company alone.
    records += expectEveryRecordReadByThePreviousRelease(DataPath, "AA", "AB");
    settlesWhole(restore);
    if (HasFailure()) break;
  }
  EXPECT_GT(records, restore.steps / 2);
}

TEST_F(InterruptedSwap, ACompanyYearRestoreCutByAPowerLossLeavesTheOldBooksOrTheNewOnes) { cutRestore(false); }

TEST_F(InterruptedSwap, AWholeFolderRestoreCutByAPowerLossLeavesTheOldBooksOrTheNewOnes) { cutRestore(true); }

// A file system that need not keep renames in order (strict POSIX, some shares) may keep a later
// rename and lose an earlier one not yet synced, both renames of one place among them: every such
// state settles whole, never into books of two moments, never refused for good. The states are
// built halfway through the renames and at the last steps, when most of them wait for their
// folders' syncs. (A whole-folder restore is settled by the same code; its cuts cost a minute.)
TEST_F(InterruptedSwap, ACompanyYearRestoreCutWhereRenamesReachTheDiskOutOfOrderLeavesTheOldBooksOrTheNewOnes) {
  cuts.keepRenamesInAnyOrder();
  cutRestore(false, [](int step, int steps) { return step == steps / 2 || step >= steps - 6; });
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

// The rebuild stopped at any step of its chart swap by a kill or a power cut: a whole chart, and
// no scratch copy left once settled.
TEST_F(InterruptedSwap, TheRebuildsChartSwapKilledOrCutAtAnyStepLeavesAWholeChart) {
  const auto chart = dump("2016", "AA", "pc");
  const QString chartBase = QString::fromStdString(isam::canonicalPath(fileName("2016", "AA", "pc").toStdString()));
  const auto rebuildChart = [] {
    workingContext().forget<AccountRecord>();
    RebuildChartFile();
  };
  const int steps = stepsOf(rebuildChart);
  ASSERT_GT(steps, 6);
  cuts.keepRenamesInAnyOrder();
  const int cut = cuts.cutAtEachStep(rebuildChart, [&](const char* state) {
    SCOPED_TRACE(state);
    expectEveryRecordReadByThePreviousRelease(DataPath, "AA", "AB");
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    EXPECT_EQ(dump("2016", "AA", "pc"), chart);
    for (const char* extension : {".ISD", ".ISM"})
      EXPECT_GT(QFileInfo(chartBase + extension).size(), 0) << extension;
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
    EXPECT_EQ(entriesFrom("temppc"), QStringList{});
  });
  EXPECT_EQ(cut, steps);
}

// A deletion of a company's last year, stopped at any step by a kill or a power cut: once
// settled, the company is listed with every one of its files, or gone from the list with none
// of them left; no other file changes.
TEST_F(InterruptedSwap, ADeletionKilledOrCutAtAnyStepLeavesTheCompanyWholeOrGone) {
  const auto ofRossi = [](const Books& all) {
    Books out;
    for (const auto& [name, digest] : all)
      if (parseProgramFileName(QString::fromStdString(name)).company.compare("AB", Qt::CaseInsensitive) == 0)
        out[name] = digest;
    return out;
  };
  const auto othersThan = [&](Books all) {
    for (const auto& [name, digest] : ofRossi(all)) all.erase(name);
    all.erase("dataz.ISD"); // the list changes with the company
    return all;
  };
  const QTemporaryDir saved;
  cuts.save(saved.path());
  const Books before = books();
  ASSERT_FALSE(ofRossi(before).empty());
  const auto deletion = [] {
    workingContext().forget<CompanyRecord>();
    if (!deleteCompanyYear("AB", "2016").done()) ::_exit(3);
  };
  const int steps = stepsOf(deletion);
  ASSERT_GT(steps, 6);
  cuts.putBack(saved.path());
  ASSERT_EQ(books(), before);
  cuts.keepRenamesInAnyOrder();
  const int cut = cuts.cutAtEachStep(deletion, [&](const char* state) {
    SCOPED_TRACE(state);
    expectEveryRecordReadByThePreviousRelease(DataPath, "AB", "AA");
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    const std::optional<ListedCompany> rossi = listedCompany(DataPath, "AB");
    ASSERT_TRUE(rossi.has_value());
    const Books after = books();
    EXPECT_EQ(ofRossi(after), rossi->listed ? ofRossi(before) : Books{});
    EXPECT_EQ(othersThan(after), othersThan(before));
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
  });
  EXPECT_EQ(cut, steps);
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
  ASSERT_EQ(renames, 3);  // the second refused, the first moved back
  ASSERT_EQ(messages.prompts().size(), 1);
  EXPECT_TRUE(messages.prompts().front().contains("(" + systemErrorText(EACCES) + ")"))
      << messages.prompts().front().toStdString();
  EXPECT_EQ(dump("2016", "AA", "pc"), chart);
  EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
}

// A restore killed half-way through its swap: its company cannot be opened anywhere until the
// swap is settled, which needs only the companies the swap touched; one that touched every
// company waits for every other workstation to let go.
TEST_F(InterruptedSwap, TheCompaniesOfAnUnsettledSwapCannotBeOpenedUntilItIsSettled) {
  const QString reason = " non può essere aperta: una sostituzione dei suoi archivi (un ripristino, una ricostruzione "
                         "degli indici, la cancellazione di un anno o la copia dalla versione precedente) si è "
                         "interrotta a metà, e gli archivi sono in parte quelli di prima e in parte quelli nuovi. "
                         "Sarà completata all'avvio del programma, quando le altre postazioni lo avranno chiuso.";
  const QString model = "L'azienda Azienda modello (codice AA)";
  const QString rossi = "L'azienda Rossi (codice AB)";
  for (const bool wholeFolder : {false, true}) {
    SCOPED_TRACE(wholeFolder ? "the whole folder" : "a company-year");
    Restore restore;
    ASSERT_NO_FATAL_FAILURE(prepare(restore, wholeFolder));
    killedAt(restore.steps / 2, restore.run);
    ASSERT_NE(books(), restore.oldBooks);
    // Another workstation: the company of the swap is refused, another is refused only when the
    // swap touched it too, and it holds that one open (a program that does not ask, for the whole
    // folder) until told to let go.
    Turn asked, leave;
    const pid_t other = runElsewhere([&] {
      const std::optional<QString> model = unsettledSwapRefusal(DataPath, "AA");
      const std::optional<QString> rossi = unsettledSwapRefusal(DataPath, "AB");
      QFile answers(archiveFolder() + "risposte");
      if (!answers.open(QIODevice::WriteOnly)) return 1;
      answers.write((model.value_or("-") + u'\n' + rossi.value_or("-")).toUtf8());
      answers.close();
      if (markCompanyInUse(DataPath, "AB")) return 2;
      asked.give();
      return leave.take() ? 0 : 3;
    });
    ASSERT_TRUE(asked.take());
    QFile answers(archiveFolder() + "risposte");
    ASSERT_TRUE(answers.open(QIODevice::ReadOnly));
    const QStringList said = QString::fromUtf8(answers.readAll()).split(u'\n');
    EXPECT_EQ(said, (QStringList{model + reason, wholeFolder ? rossi + reason : "-"}));
    // This workstation, the company choice: refused the same, its company of before kept.
    const CompanyRecord own = workingContext().company();
    EXPECT_EQ(workingContext().switchTo("AA", "2016", own), model + reason);
    EXPECT_EQ(workingContext().companyCode(), "AA");
    if (wholeFolder) {
      // The start cannot settle it while Rossi is open elsewhere, and says so.
      unmarkCompanyInUse();
      const std::optional<QString> unsettled = settleLeftOverWork(DataPath);
      ASSERT_TRUE(unsettled.has_value());
      EXPECT_TRUE(unsettled->contains("le aziende che tocca non possono essere aperte")) << unsettled->toStdString();
      EXPECT_TRUE(unsettled->contains(rossi + " è aperta su un'altra postazione")) << unsettled->toStdString();
      EXPECT_NE(books(), restore.oldBooks);
      leave.give();
      EXPECT_EQ(exitCodeOf(other), 0);
    }
    // The next start settles it: a company-year's with Rossi still open elsewhere.
    unmarkCompanyInUse();
    settlesWhole(restore);
    ASSERT_EQ(workingContext().switchTo("AA", "2016", own), std::nullopt);
    if (!wholeFolder) {
      leave.give();
      EXPECT_EQ(exitCodeOf(other), 0);
    }
    if (HasFailure()) return;
  }
}

// A swap whose record is on disk while one of its new files never reached it (a folder entry a
// power cut took, where an entry is kept only once its folder is synced): the file that new one
// was to replace has not moved, so the swap was never made whole and is undone, not refused for
// good as moved meanwhile.
TEST_F(InterruptedSwap, ASwapWhoseNewFileNeverReachedTheDiskIsUndone) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  killedAt(restore.steps / 2, restore.run);
  const QString staging = workFolders().staging;
  ASSERT_FALSE(staging.isEmpty());
  QString lost;
  for (const QString& name : QDir(staging).entryList({"*.ISD"}, QDir::Files))
    if (QFileInfo::exists(DataPath + name)) lost = name;
  ASSERT_FALSE(lost.isEmpty());
  ASSERT_TRUE(QFile::remove(staging + lost));
  settlesWhole(restore);
  EXPECT_EQ(books(), restore.oldBooks);
}

// Deleting the year of the company a restore was killed half-way over, while another workstation
// holds Rossi: a company-year's swap is settled first and the year goes; the whole folder's
// cannot be settled while Rossi is open, and the deletion is refused naming the company, nothing
// changed. No start afterwards brings back a file of the year deleted.
TEST_F(InterruptedSwap, ADeletionUnderAnUnsettledSwapSettlesItFirstOrIsRefused) {
  const auto ofModel2016 = [](const Books& all) {
    Books out;
    for (const auto& [name, digest] : all) {
      const ProgramFileName parsed = parseProgramFileName(QString::fromStdString(name));
      if (parsed.company.compare("AA", Qt::CaseInsensitive) == 0 && parsed.year == "2016") out[name] = digest;
    }
    return out;
  };
  for (const bool wholeFolder : {false, true}) {
    SCOPED_TRACE(wholeFolder ? "the whole folder" : "a company-year");
    const QTemporaryDir saved;
    cuts.save(saved.path());
    Restore restore;
    ASSERT_NO_FATAL_FAILURE(prepare(restore, wholeFolder));
    killedAt(restore.steps / 2, restore.run);
    const Books half = books();
    ASSERT_NE(half, restore.oldBooks);
    ASSERT_FALSE(ofModel2016(half).empty());
    Turn held, leave;
    const pid_t other = runElsewhere([&] {
      if (markCompanyInUse(DataPath, "AB")) return 2;
      held.give();
      return leave.take() ? 0 : 3;
    });
    ASSERT_TRUE(held.take());
    unmarkCompanyInUse();
    workingContext().forget<CompanyRecord>();
    const Outcome outcome = deleteCompanyYear("AA", "2016");
    if (wholeFolder) {
      EXPECT_FALSE(outcome.done());
      EXPECT_TRUE(outcome.message.startsWith("L'anno non è stato cancellato.\nL'azienda Azienda modello (codice AA) "
                                             "non può essere aperta: una sostituzione"))
          << outcome.message.toStdString();
      EXPECT_EQ(books(), half);
    } else {
      EXPECT_TRUE(outcome.done()) << outcome.message.toStdString();
    }
    leave.give();
    EXPECT_EQ(exitCodeOf(other), 0);
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    const Books after = books();
    if (wholeFolder)
      EXPECT_TRUE(after == restore.oldBooks || after == restore.newBooks);
    else
      EXPECT_EQ(ofModel2016(after), Books{});
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
    cuts.putBack(saved.path());
    ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
    if (HasFailure()) return;
  }
}

// One sync of a folder that fails (a disk error, a share) at any of the folder syncs of a restore,
// of a whole-folder restore or of the rebuild's chart swap: the job's answer holds, and the next
// start's settling leaves no record, the company opens, and the books are the old or the new ones,
// the new ones wherever the job said it was done.
TEST_F(InterruptedSwap, OneFolderSyncThatFailsNeverLocksTheCompanyOut) {
  const auto chart = dump("2016", "AA", "pc");
  for (const ReplacingJob& job : replacingJobs) {
    SCOPED_TRACE(job.what);
    Restore restore;
    const std::function<bool()> run = prepared(job, restore);
    ASSERT_FALSE(HasFatalFailure());
    const int syncs = swapStepsOf([&] { run(); }).folderSyncs;
    if (!job.rebuild) putBack(restore.saved);
    ASSERT_GT(syncs, 5);
    for (int failed = 0; failed < syncs; ++failed) {
      SCOPED_TRACE(failed);
      const bool done = doneWith([&] { failFolderSync(failed); }, run);
      // A record kept beside a swap said done, or not undone, keeps a workstation not yet upgraded
      // out of the companies it touches alone, until a start settles it.
      expectEveryRecordReadByThePreviousRelease(DataPath, "AA", job.wholeFolder ? "" : "AB");
      unmarkCompanyInUse();
      EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
      EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
      EXPECT_EQ(unsettledSwapRefusal(DataPath, "AA"), std::nullopt);
      ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
      expectEveryFileReadable();
      if (job.rebuild) {
        EXPECT_EQ(dump("2016", "AA", "pc"), chart);
      } else {
        const Books after = books();
        EXPECT_TRUE(done ? after == restore.newBooks : after == restore.oldBooks || after == restore.newBooks);
        if (after != restore.oldBooks) putBack(restore.saved);
      }
      if (HasFailure()) return;
    }
  }
}

// A rename that a share refuses part-way through a swap (a restore, a whole-folder restore, the
// rebuild's chart swap, a deletion): the job says it was not done, and the books are the old
// ones, every file the very one it was (put back by renames, never copied), now and after the next
// start's settling.
TEST_F(InterruptedSwap, RenamesRefusedPartWayByTheRebuildOrADeletionLeaveTheOldBooks) {
  const QTemporaryDir saved;
  save(saved);
  renamesRefusedPartWayLeaveTheOldBooks("the rebuild", saved, [] {
    workingContext().forget<AccountRecord>();
    RebuildChartFile();
    return IsamStatus == isam::Ok;
  });
  renamesRefusedPartWayLeaveTheOldBooks("a deletion", saved, [] {
    workingContext().forget<CompanyRecord>();
    return deleteCompanyYear("AB", "2016").done();
  });
}

TEST_F(InterruptedSwap, RenamesRefusedPartWayByARestoreLeaveTheOldBooks) {
  for (const bool wholeFolder : {false, true}) {
    Restore restore;
    ASSERT_NO_FATAL_FAILURE(prepare(restore, wholeFolder));
    renamesRefusedPartWayLeaveTheOldBooks(wholeFolder ? "a whole-folder restore" : "a company-year restore", restore.saved,
                                          [&] {
                                            return restoreBackupArchive(restore.zip, DataPath, wholeFolder).result ==
                                                   RestoreDone;
                                          });
    if (HasFailure()) return;
  }
}

// A swap said done whose last steps fail (a sync of a folder after its last move, the removal of its
// record), then work saved on the company as the operator goes on: every start after it keeps the
// new files and the work, never undoing or refusing the swap, and the companies open.
TEST_F(InterruptedSwap, ASwapSaidDoneKeepsTheWorkSavedAfterItWhateverItsLastStepsAnswered) {
  AccountRecord work;
  work.AccountName = "Conto dopo la sostituzione";
  for (const ReplacingJob& job : replacingJobs) {
    SCOPED_TRACE(job.what);
    Restore restore;
    const std::function<bool()> run = prepared(job, restore);
    ASSERT_FALSE(HasFatalFailure());
    // The books put back after each restore; the rebuild keeps them, the work's record included.
    const auto putBackBooks = [&] {
      if (!job.rebuild) putBack(restore.saved);
    };
    const SwapSteps steps = swapStepsOf([&] { run(); });
    putBackBooks();
    ASSERT_GT(steps.folderSyncsAfterMoves, 1);
    // Each folder sync after the last move in turn, then the record's removal.
    for (int failed = steps.folderSyncs - steps.folderSyncsAfterMoves; failed <= steps.folderSyncs; ++failed) {
      const bool removal = failed == steps.folderSyncs;
      SCOPED_TRACE(removal ? std::string("the record's removal") : "folder sync " + std::to_string(failed));
      EXPECT_TRUE(doneWith([&] { removal ? failRecordRemoval() : failFolderSync(failed); },
                           [&] {
                             const bool done = run();
                             putBackRefusedRecords(DataPath);
                             return done;
                           }));
      if (!job.rebuild) {
        EXPECT_EQ(books(), restore.newBooks);
      }
      put("2016", "AA", "pc", "00888", work.toRecord());
      const Books worked = books();
      for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        unmarkCompanyInUse();
        EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
        EXPECT_EQ(unsettledSwapRefusal(DataPath, "AA"), std::nullopt);
        EXPECT_EQ(unsettledSwapRefusal(DataPath, "AB"), std::nullopt);
        ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
      }
      EXPECT_EQ(books(), worked);
      EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
      const std::vector<std::string> chart = dump("2016", "AA", "pc");
      EXPECT_TRUE(std::any_of(chart.begin(), chart.end(),
                              [](const std::string& r) { return r.find("Conto dopo la sostituzione") != r.npos; }));
      expectEveryFileReadable();
      putBackBooks();
      if (HasFailure()) return;
    }
  }
}

// A swap that fails part-way and cannot be put back at once either (a share that goes on refusing
// renames, the moves back included; a rename refused, then a sync of the folders moved back): the
// job says it was not done and keeps the new files' folder while the record names them; the next
// start settles the books whole, the old ones or, where every new file is found, the new ones, and
// the company opens. A file the backup holds unchanged, byte for byte the new one with nothing in
// its set-aside place, counts as found both ways, also once the new files' folder is gone (as an
// earlier version let it go).
TEST_F(InterruptedSwap, ASwapThatCouldNotBePutBackAtOnceIsSettledWhole) {
  for (const bool wholeFolder : {false, true}) {
    SCOPED_TRACE(wholeFolder ? "a whole-folder restore" : "a company-year restore");
    Restore restore;
    ASSERT_NO_FATAL_FAILURE(prepare(restore, wholeFolder));
    const auto run = [&] { return restoreBackupArchive(restore.zip, DataPath, wholeFolder).result == RestoreDone; };
    const int renames = swapStepsOf([&] { run(); }).renames;
    putBack(restore.saved);
    ASSERT_GT(renames, 8);
    struct Fault {
      std::string what;
      std::function<void()> install;
      bool newFilesLost;  // the new files' folder removed before the start
    };
    std::vector<Fault> faults;
    for (int from = 1; from < renames; from += std::max(1, renames / 12))
      faults.push_back({"renames refused from " + std::to_string(from), [=] { failRenamesFrom(from, EACCES); }, false});
    for (const int at : {0, renames / 2, renames - 1})
      for (const bool lost : {false, true})
        faults.push_back({"rename " + std::to_string(at) + " refused, then a sync" + (lost ? ", the new files gone" : ""),
                          [=] { failRenameThenSync(at, EACCES); }, lost});
    for (const Fault& fault : faults) {
      SCOPED_TRACE(fault.what);
      EXPECT_FALSE(doneWith(fault.install, run));
      const WorkFolders left = workFolders();
      ASSERT_FALSE(left.aside.isEmpty());
      ASSERT_FALSE(left.staging.isEmpty());
      EXPECT_FALSE(QDir(left.staging).entryList({"*.ISD"}, QDir::Files).isEmpty());
      if (fault.newFilesLost) {
        ASSERT_TRUE(QDir(left.staging).removeRecursively());
      }
      unmarkCompanyInUse();
      EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
      const Books after = books();
      EXPECT_TRUE(after == restore.oldBooks || (!fault.newFilesLost && after == restore.newBooks));
      expectEveryFileReadable();
      EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
      EXPECT_EQ(unsettledSwapRefusal(DataPath, "AA"), std::nullopt);
      ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
      if (after != restore.oldBooks) putBack(restore.saved);
      if (HasFailure()) return;
    }
  }
}

// A restore killed half-way on one workstation is settled by another that reaches the data folder
// by another path (a link, a second mount point, a spelling with ".." or "//"), and so is a record
// the previous release wrote through any of them: the paths are read from the work folder they
// pass through. One naming a path out of the folder is unreadable, and said so.
TEST_F(InterruptedSwap, ARecordIsSettledWhateverPathTheFolderIsReachedBy) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  const QTemporaryDir elsewhere;
  const QString folder = QDir::cleanPath(DataPath);
  const QString name = QFileInfo(folder).fileName();
  ASSERT_TRUE(QFile::link(folder, elsewhere.filePath("collegamento")));
  std::vector<std::pair<std::string, QString>> spellings = {
      {"a link", elsewhere.filePath("collegamento") + u'/'},
      {"\"..\"", folder + "/../" + name + u'/'},
      {"\"//\"", QFileInfo(folder).path() + "//" + name + "//"},
  };
  const QString mountPoint = elsewhere.filePath("montato");
  ASSERT_TRUE(QDir().mkpath(mountPoint));
  // A second mount point where the system lets this process make one.
  const bool mounted = ::mount(QFile::encodeName(folder).constData(), QFile::encodeName(mountPoint).constData(), nullptr,
                               MS_BIND, nullptr) == 0;
  if (mounted) spellings.push_back({"a second mount point", mountPoint + u'/'});
  const auto settledThrough = [&](const QString& dataPath) {
    unmarkCompanyInUse();
    const std::optional<QString> refusal = unsettledSwapRefusal(dataPath, "AA");
    EXPECT_TRUE(refusal && refusal->contains("Sarà completata all'avvio")) << refusal.value_or("-").toStdString();
    EXPECT_EQ(settleLeftOverWork(dataPath), std::nullopt);
    const Books after = books();
    EXPECT_TRUE(after == restore.oldBooks || after == restore.newBooks);
    expectEveryFileReadable();
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
    EXPECT_EQ(unsettledSwapRefusal(dataPath, "AA"), std::nullopt);
    ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
    if (after != restore.oldBooks) putBack(restore.saved);
  };
  for (const auto& [what, dataPath] : spellings) {
    SCOPED_TRACE(what);
    killedAt(restore.steps / 2, restore.run);
    settledThrough(dataPath);
    if (HasFailure()) break;
  }
  if (mounted) {
    EXPECT_EQ(::umount(QFile::encodeName(mountPoint).constData()), 0);
  }
  if (HasFailure()) return;

  // The record rewritten as the previous release wrote it through another spelling of the folder,
  // or as no version writes one.
  const QByteArray here = QFile::encodeName(DataPath);
  const auto rewritten = [&](const QByteArray& record, const QByteArray& header, const QByteArray& prefix,
                             bool oneOutside) {
    QList<QByteArray> lines = record.split('\n');
    lines[0] = header;
    bool outside = oneOutside;
    for (QByteArray& line : lines) {
      QList<QByteArray> fields = line.split('\t');
      if (fields.size() < 2 || fields[0] == "aziende") continue;
      for (QByteArray* path : {&fields[0], &fields[1]}) {
        EXPECT_TRUE(path->startsWith(here)) << path->toStdString();
        *path = prefix + path->mid(here.size());
      }
      if (std::exchange(outside, false)) fields[0] = "/tmp/" + fields[0].mid(fields[0].lastIndexOf('/') + 1);
      line = fields.join('\t');
    }
    return lines.join('\n');
  };
  const QByteArray linked = QFile::encodeName(elsewhere.filePath("collegamento") + u'/');
  const QByteArray doubled = QFile::encodeName(QFileInfo(folder).path() + "//" + name + "//");
  const QByteArray climbing = QFile::encodeName(folder + "/../" + name + u'/');
  const struct {
    const char* what;
    QByteArray header, prefix;
    bool oneOutside, readable;
  } forms[] = {
      {"the previous release's, spelt as here", "scambio di file 3", here, false, true},
      {"the previous release's, through a link", "scambio di file 3", linked, false, true},
      {"the previous release's, spelt with \"//\"", "scambio di file 3", doubled, false, true},
      {"the previous release's, spelt with \"..\"", "scambio di file 3", climbing, false, true},
      {"the previous release's, through a link, naming a file outside", "scambio di file 3", linked, true, false},
      {"one naming a file outside", "scambio di file 3", here, true, false},
      {"of the form spelt from the folder", "scambio di file 4", "", false, true},
      {"of the form spelt from the folder, out of it", "scambio di file 4", "../", false, false},
      {"of the form spelt from the folder, a whole path", "scambio di file 4", here, false, false},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.what);
    killedAt(restore.steps / 2, restore.run);
    const QString record = workFolders().aside + ".scambio";
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray written = file.readAll();
    ASSERT_TRUE(written.startsWith("scambio di file 3\n"));
    file.resize(0);
    file.write(rewritten(written, form.header, form.prefix, form.oneOutside));
    file.close();
    if (form.readable) {
      settledThrough(DataPath);
    } else {
      unmarkCompanyInUse();
      const std::optional<QString> refusal = settleLeftOverWork(DataPath);
      EXPECT_TRUE(refusal && refusal->contains("(" + record + ") non è leggibile")) << refusal.value_or("-").toStdString();
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(written);
      file.close();
      settledThrough(DataPath);
    }
    if (HasFailure()) return;
  }
}

// A record names each new file by its SHA-256 in hexadecimal, as every earlier version wrote and
// reads it: the digest of the new file, wherever the kill left it, whoever computes it.
TEST_F(InterruptedSwap, ARecordNamesEachNewFileByItsSha256) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  killedAt(restore.steps / 2, restore.run);
  QFile record(workFolders().aside + ".scambio");
  ASSERT_TRUE(record.open(QIODevice::ReadOnly));
  int named = 0;
  for (const QByteArray& line : record.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 3 || fields[0] == "aziende") continue;
    const QString from = QFile::decodeName(fields[0]), to = QFile::decodeName(fields[1]);
    QFile file(QFileInfo::exists(from) ? from : to);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_EQ(fields[2], QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()) << line.toStdString();
    ++named;
  }
  EXPECT_GT(named, 0);
  settlesWhole(restore);
}

// A file system that keeps one folder's half of a rename (an unjournalled disk, a share) may leave
// a file set aside in neither of its places, or in both, or a new file in its place while it is
// still in its work folder too. The settling judges from the files: it finishes with the new books,
// or undoes to the old ones, or refuses naming the file; never a company with a file missing or
// the new chart beside the old counters.
TEST_F(InterruptedSwap, TheSettlingJudgesFromTheFilesNotFromTheirNames) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  // The restore killed once every file in place went aside and the new chart came in, with new
  // files still to come: the new chart beside the old counters, until settled.
  const QString chart =
      QFileInfo(QString::fromStdString(isam::canonicalPath(fileName("2016", "AA", "pc").toStdString())) + ".ISD").fileName();
  const auto killedAfterTheNewChart = [&] {
    const pid_t child = runElsewhere([&] {
      bool chartIn = false;
      setSwapWatch([&](SwapAct act, const QString& from, const QString& to) {
        if (act != SwapAct::Rename || !from.contains("/.lavoro-") || to.contains("/.lavoro-")) return;
        if (chartIn) ::_exit(7);
        chartIn = to.endsWith(u'/' + chart);
      });
      restore.run();
      return 0;
    });
    ASSERT_EQ(exitCodeOf(child), 7);
  };
  struct Folders : WorkFolders {
    QString moved, waiting;  // the chart, whose new one came in, and a file whose new one waits
  };
  const auto folders = [&] {
    Folders out{workFolders(), {}, {}};
    if (QFileInfo::exists(out.aside + chart) && !QFileInfo::exists(out.staging + chart)) out.moved = chart;
    for (const QString& name : QDir(out.aside).entryList({"*.ISD"}, QDir::Files))
      if (!QFileInfo::exists(DataPath + name) && QFileInfo::exists(out.staging + name)) out.waiting = name;
    return out;
  };
  const auto copy = [](const QString& from, const QString& to) { ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString(); };
  struct Case {
    const char* what;
    std::function<void(const Folders&)> split;
    const char* settled;  // "new", "old" or "whole": what the settling leaves
  };
  const std::vector<Case> cases = {
      {"a file set aside lost, its new one not yet in", [](const Folders& f) { QFile::remove(f.aside + f.waiting); }, "new"},
      {"a file set aside lost, its new one in its place", [](const Folders& f) { QFile::remove(f.aside + f.moved); }, "new"},
      {"a file set aside still in its place too",
       [&](const Folders& f) { copy(f.aside + f.waiting, DataPath + f.waiting); }, "old"},
      {"a new file in its place and still in its work folder",
       [&](const Folders& f) { copy(DataPath + f.moved, f.staging + f.moved); }, "whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(killedAfterTheNewChart());
    const Folders f = folders();
    ASSERT_FALSE(f.aside.isEmpty() || f.staging.isEmpty() || f.moved.isEmpty() || f.waiting.isEmpty());
    c.split(f);
    unmarkCompanyInUse();
    EXPECT_EQ(settleLeftOverWork(DataPath), std::nullopt);
    const Books after = books();
    const std::string settled = c.settled;
    EXPECT_TRUE(settled == "new"   ? after == restore.newBooks
                : settled == "old" ? after == restore.oldBooks
                                   : after == restore.oldBooks || after == restore.newBooks);
    expectEveryFileReadable();
    EXPECT_EQ(entriesFrom(".lavoro-"), QStringList{});
    ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
    putBack(restore.saved);
    if (HasFailure()) return;
  }

  // A file lost both ways, the one set aside and its new one: refused naming it, the company
  // too, until a copy of the file is put back in its place.
  ASSERT_NO_FATAL_FAILURE(killedAfterTheNewChart());
  const Folders f = folders();
  ASSERT_TRUE(QFile::remove(f.aside + f.waiting));
  ASSERT_TRUE(QFile::remove(f.staging + f.waiting));
  unmarkCompanyInUse();
  const std::optional<QString> refused = settleLeftOverWork(DataPath);
  ASSERT_TRUE(refused.has_value());
  EXPECT_TRUE(refused->contains("non si trovano più, né come erano prima né nuovi, i file " + DataPath + f.waiting +
                                ". Rimetterne al loro posto una copia (da un backup) e riavviare il programma."))
      << refused->toStdString();
  EXPECT_EQ(unsettledSwapRefusal(DataPath, "AA"), "L'azienda Azienda modello (codice AA) non può essere aperta.\n" + *refused);
  EXPECT_FALSE(QFileInfo::exists(DataPath + f.waiting));
  copy(restore.saved.filePath(f.waiting), DataPath + f.waiting);
  settlesWhole(restore);
  EXPECT_EQ(books(), restore.oldBooks);
  ASSERT_EQ(markCompanyInUse(DataPath, QStringLiteral("AA")), std::nullopt);
}

// A swap whose record cannot be read can be settled by no start: a deletion refused over it, and
// the company's opening, say so and what to do, never that the next start completes it.
TEST_F(InterruptedSwap, ADeletionOverAnUnreadableRecordSaysSoAndWhatToDo) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  killedAt(restore.steps / 2, restore.run);
  ASSERT_FALSE(workFolders().aside.isEmpty());
  const QString record = workFolders().aside + ".scambio";
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("scambio di file ?\n");
  file.close();
  const Books half = books();
  unmarkCompanyInUse();
  workingContext().forget<CompanyRecord>();
  const Outcome outcome = deleteCompanyYear("AA", "2016");
  EXPECT_FALSE(outcome.done());
  const QString why = "la descrizione della sostituzione (" + record +
                      ") non è leggibile. Controllare il disco e riavviare il programma; se resta illeggibile, "
                      "rivolgersi all'assistenza.";
  EXPECT_TRUE(outcome.message.startsWith("L'anno non è stato cancellato.\nL'azienda Azienda modello (codice AA) non può "
                                         "essere aperta.\n"))
      << outcome.message.toStdString();
  EXPECT_TRUE(outcome.message.endsWith(why)) << outcome.message.toStdString();
  EXPECT_FALSE(outcome.message.contains("Sarà completata")) << outcome.message.toStdString();
  EXPECT_EQ(unsettledSwapRefusal(DataPath, "AB"), "L'azienda Rossi (codice AB) non può essere aperta.\n" +
                                                      outcome.message.section(u'\n', 2));
  EXPECT_EQ(books(), half);
}

// A record a newer version of the program left on another workstation of the same data folder
// (a form this version does not know): the words say to upgrade this workstation, or to let the
// upgraded one settle it, never to call for help over a disk that is sound.
TEST_F(InterruptedSwap, ARecordANewerVersionLeftSaysToUpgradeThisWorkstation) {
  Restore restore;
  ASSERT_NO_FATAL_FAILURE(prepare(restore));
  killedAt(restore.steps / 2, restore.run);
  ASSERT_FALSE(workFolders().aside.isEmpty());
  const QString record = workFolders().aside + ".scambio";
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("scambio di file 5\naziende\tAA\nuna forma nuova\n");
  file.close();
  const Books half = books();
  unmarkCompanyInUse();
  const std::optional<QString> unsettled = settleLeftOverWork(DataPath);
  ASSERT_TRUE(unsettled.has_value());
  EXPECT_TRUE(unsettled->endsWith("la descrizione della sostituzione (" + record +
                                  ") è stata scritta da una versione più recente del programma, che questa postazione "
                                  "non sa leggere. Aggiornare il programma su questa postazione, oppure lasciare che la "
                                  "postazione già aggiornata riavvii il programma: la sostituzione sarà completata da "
                                  "quella."))
      << unsettled->toStdString();
  EXPECT_FALSE(unsettled->contains("assistenza"));
  EXPECT_EQ(books(), half);
  EXPECT_TRUE(QFileInfo::exists(record));
  // A record this version cannot read, in a folder a later release has marked: the same words.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("scambio di file ?\n");
  file.close();
  QString error;
  ASSERT_TRUE(saveWholeFile(DataPath + ReleaseMarkName, QByteArray::number(ProgramRelease + 1) + '\n', error));
  const std::optional<QString> marked = settleLeftOverWork(DataPath);
  ASSERT_TRUE(marked.has_value());
  EXPECT_TRUE(marked->contains("Aggiornare il programma su questa postazione")) << marked->toStdString();
  ASSERT_TRUE(QFile::remove(DataPath + ReleaseMarkName));
}

TEST_F(InterruptedSwap, ASwapThatCannotBeSettledKeepsEveryWorkFolderAndIsSaid) {
  const QString zip = [&] {
    EXPECT_TRUE(runBackup({"Azienda modello", "2016", "copia", archiveFolder(), false, false}).done());
    return archiveFolder() + "copia.zip";
  }();
  const auto restore = [&] { restoreBackupArchive(zip, DataPath, false); };
  // Half-way through its renames: every new file is synced before the first.
  killedAt(stepsOf(restore) * 2 / 3, restore);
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
  EXPECT_TRUE(runBackup({"Azienda modello", "2016", "copia2", archiveFolder(), false, false}).failed());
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
