// A system that gives no further thread (its limit of threads or of memory reached) answers
// pthread_create with EAGAIN, and std::thread throws. The restore, the swap's digests and the
// checks put work on threads: each thread they start is refused in turn, as the system refuses
// it, and the operation goes on with the threads it has or says it could not be done; it never
// ends the program and never leaves the folder half restored.
#include "backup_fixture.h"
#include "archives/backup_archive.h"
#include "archives/backup_job.h"

#include <QTemporaryDir>

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <pthread.h>

namespace {

// Threads asked for since the count was last set to 0, and the one to refuse (0: none).
std::atomic<int> threadsAskedFor{0};
std::atomic<int> refusedThread{0};

} // namespace

// Every thread of this test program is started through here, the standard library's included:
// the program's own pthread_create stands before the C library's, which it calls for each thread
// not refused.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto systemCreate = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
  if (++threadsAskedFor == refusedThread) return EAGAIN;
  return systemCreate(thread, attributes, start, argument);
}

namespace zenfo::test {
namespace {

class RefusedThreadsTest : public BackupTest {};

TEST_F(RefusedThreadsTest, ARestoreWhoseThreadsAreRefusedInTurnIsDoneOrSaysSoAndLeavesTheFolderWhole) {
  const auto source = everyDataFile(DataPath);
  ASSERT_TRUE(source.contains("2016aapc"));
  // The whole folder, and the company-year alone.
  for (const bool wholeFolder : {true, false}) {
    SCOPED_TRACE(wholeFolder ? "whole folder" : "company-year");
    const QString name = wholeFolder ? "intera" : "azienda";
    messages.clear();
    EXPECT_TRUE(runBackup({"Azienda modello", "2016", name, archiveFolder(), wholeFolder}).done());
    const QString zip = archiveFolder() + name + ".zip";
    ASSERT_TRUE(QFileInfo::exists(zip)) << messages.prompts().join('\n').toStdString();
    QTemporaryDir counted;
    threadsAskedFor = 0;
    ASSERT_EQ(restoreBackupArchive(zip, counted.path() + u'/', true).result, RestoreDone);
    const int threads = threadsAskedFor;
    const auto expected = everyDataFile(counted.path() + u'/');
    ASSERT_GT(threads, 2) << "the restore puts its work on threads";

    for (int refused = 1; refused <= threads; ++refused) {
      SCOPED_TRACE("thread " + std::to_string(refused) + " of " + std::to_string(threads) + " refused");
      QTemporaryDir fresh;
      threadsAskedFor = 0;
      refusedThread = refused;
      const RestoreOutcome outcome = restoreBackupArchive(zip, fresh.path() + u'/', true);
      refusedThread = 0;
      EXPECT_GE(threadsAskedFor, refused) << "the refusal was met";
      const auto restored = everyDataFile(fresh.path() + u'/');
      if (outcome.result == RestoreDone) {
        EXPECT_EQ(restored, expected);
      } else {
        EXPECT_EQ(outcome.result, RestoreInterrupted);
        EXPECT_TRUE(restored.empty()) << "a restore not done wrote " << restored.begin()->first.toStdString();
      }
    }
  }
}

} // namespace
} // namespace zenfo::test
