// A restore asks the disk to start writing each file as soon as it is extracted, so that the sync
// before the swap waits for little. A file system that does not take the hint (it answers EINVAL)
// leaves all the writing to that sync and the restore is done as before; a write error it answers
// (EIO) has lost bytes of the file: the restore says it could not extract it, and nothing in place
// changes.
#include "backup_fixture.h"
#include "archives/backup_archive.h"

#include <QTemporaryDir>

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

// Hints asked for since the count was last set to 0, the one to refuse (0: none), and how.
std::atomic<int> hintsAsked{0};
std::atomic<int> refusedHint{0};
std::atomic<int> refusal{0};

} // namespace

// Every sync_file_range of this test program comes here first; those not refused go on to the C
// library's.
extern "C" int sync_file_range(int fd, off64_t offset, off64_t bytes, unsigned int flags) {
  using Hint = int (*)(int, off64_t, off64_t, unsigned int);
  static const auto systemHint = reinterpret_cast<Hint>(::dlsym(RTLD_NEXT, "sync_file_range"));
  if (++hintsAsked == refusedHint) {
    errno = refusal;
    return -1;
  }
  return systemHint(fd, offset, bytes, flags);
}

namespace zenfo::test {
namespace {

class WriteHintTest : public BackupTest {};

TEST_F(WriteHintTest, AHintNotTakenChangesNothingAndAWriteErrorItAnswersStopsTheRestore) {
  EXPECT_TRUE(runBackup({"Azienda modello", "2016", "intera", archiveFolder(), true}).done());
  const QString zip = archiveFolder() + "intera.zip";
  ASSERT_TRUE(QFileInfo::exists(zip)) << messages.prompts().join('\n').toStdString();
  QTemporaryDir counted;
  hintsAsked = 0;
  ASSERT_EQ(restoreBackupArchive(zip, counted.path() + u'/', true).result, RestoreDone);
  const int hints = hintsAsked;
  const auto expected = everyDataFile(counted.path() + u'/');
  ASSERT_GT(hints, 2) << "every extracted file is hinted";

  for (const int answer : {EINVAL, EIO}) {
    for (const int refused : {1, hints / 2, hints}) {
      SCOPED_TRACE("hint " + std::to_string(refused) + " of " + std::to_string(hints) + " answered " +
                   std::to_string(answer));
      QTemporaryDir fresh;
      hintsAsked = 0;
      refusal = answer;
      refusedHint = refused;
      const RestoreOutcome outcome = restoreBackupArchive(zip, fresh.path() + u'/', true);
      refusedHint = 0;
      const auto restored = everyDataFile(fresh.path() + u'/');
      if (answer == EINVAL) {
        EXPECT_EQ(outcome.result, RestoreDone);
        EXPECT_EQ(restored, expected);
      } else {
        EXPECT_EQ(outcome.result, RestoreCannotExtract);
        EXPECT_FALSE(outcome.entry.isEmpty()) << "the file is named";
        EXPECT_TRUE(restored.empty()) << "a restore not done wrote " << restored.begin()->first.toStdString();
      }
    }
  }
}

} // namespace
} // namespace zenfo::test
