/*
 * Checks the search for a help file in a folder and its opening through the desktop. The fixture
 * gives each test a fresh temporary folder and records URLs in place of opening them.
 */
#include "platform/help_file.h"

#include "platform/desktop.h"
#include "support/scoped_handler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zenfo {
namespace {

// Opening for writing creates the file; it stays empty, as the tests depend on names alone.
void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class HelpFileTest : public ::testing::Test {
protected:
  QTemporaryDir folder;
  std::vector<QUrl> opened;

private:
  test::ScopedHandler<DesktopOpener> opener_{setDesktopOpener, [this](const QUrl& url) {
                                               opened.push_back(url);
                                               return true;
                                             }};
};

TEST_F(HelpFileTest, WithoutAHelpFileNothingOpens) {
  // The right base name with another extension does not count as a help file.
  touch(QDir(folder.path()).filePath(QStringLiteral("zenfo95.txt")));
  EXPECT_TRUE(findHelpFile(folder.path()).isEmpty());
  EXPECT_FALSE(openHelpFile(folder.path()));
  EXPECT_FALSE(openHelpFile(QString()));
  EXPECT_TRUE(opened.empty());
}

TEST_F(HelpFileTest, TheChmFileComesBeforeTheHlpFileWhateverTheCase) {
  const QDir dir(folder.path());
  touch(dir.filePath(QStringLiteral("Zenfo95.HLP")));
  EXPECT_EQ(findHelpFile(folder.path()), dir.filePath(QStringLiteral("Zenfo95.HLP")));
  // Now both kinds are present, and the later .chm wins. The path found keeps the case the file
  // has on disk.
  touch(dir.filePath(QStringLiteral("ZENFO95.chm")));
  ASSERT_TRUE(openHelpFile(folder.path()));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.filePath(QStringLiteral("ZENFO95.chm"))));
}

} // namespace
} // namespace zenfo
