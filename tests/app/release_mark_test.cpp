// The mark of the program's release in the data folder, which workstations upgraded one at a time
// share: the start leaves this release's there, never lowers a later one, and a workstation older
// than the mark is told to upgrade.
#include "common/program_release.h"
#include "startup_fixture.h"

#include <QFile>

namespace zenfo::test {
namespace {

class ReleaseMarkTest : public StartupTest {};

TEST_F(ReleaseMarkTest, TheStartMarksItsReleaseAndAnOlderWorkstationIsToldToUpgrade) {
  install();
  ASSERT_EQ(load(), LoadOutcome::Running);
  EXPECT_EQ(releaseMarkIn(DataPath), ProgramRelease);
  for (const QString& prompt : messages.prompts()) EXPECT_FALSE(prompt.contains("versione più recente")) << prompt.toStdString();

  // A later release has worked on the folder since.
  restart();
  writeTextFile(ReleaseMarkName, QByteArray::number(ProgramRelease + 1) + '\n');
  ASSERT_EQ(load(), LoadOutcome::Running);
  EXPECT_TRUE(messages.prompts().contains(newerReleaseNotice(DataPath))) << messages.prompts().join('|').toStdString();
  EXPECT_FALSE(newerReleaseNotice(DataPath).isEmpty());
  EXPECT_EQ(releaseMarkIn(DataPath), ProgramRelease + 1);

  // An earlier one's mark, or one that does not read as a release, is this release's after a start.
  for (const QByteArray& earlier : {QByteArray("1\n"), QByteArray("non so\n")}) {
    restart();
    writeTextFile(ReleaseMarkName, earlier);
    ASSERT_EQ(load(), LoadOutcome::Running);
    EXPECT_EQ(releaseMarkIn(DataPath), ProgramRelease) << earlier.constData();
    EXPECT_TRUE(newerReleaseNotice(DataPath).isEmpty());
  }
}

} // namespace
} // namespace zenfo::test
