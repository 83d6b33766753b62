// The data directory from "rr" in the program folder.
#include "common/data_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zenfo {
namespace {

class DataPathTest : public ::testing::Test {
 protected:
  QString program() const { return dir.path() + u'/'; }
  void writeRr(const QByteArray& bytes) {
    QFile rr(program() + QStringLiteral("rr"));
    ASSERT_TRUE(rr.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rr.write(bytes);
  }
  QTemporaryDir dir;
};

TEST_F(DataPathTest, NoRrMeansTheProgramFolder) {
  EXPECT_EQ(dataPathFor(program()), program());
  EXPECT_EQ(dataPathFor(dir.path()), program());  // given without its trailing "/"
  EXPECT_EQ(dataPathFor(dir.path() + "//altra/.."), program());
}

TEST_F(DataPathTest, FirstValueOfRr) {
  const struct {
    const char* rr;
    QString expected;  // "@" stands for the program folder
  } cases[] = {
      {"", "@"},
      {"\r\n", "@"},
      {"mono\r\n", "@"},
      {"  mono", "@"},
      {"/srv/zenfo/\r\n", "/srv/zenfo/"},
      {"/srv/zenfo/,altro testo\r\n", "/srv/zenfo/"},
      {"\"/srv/zenfo, sede/\",2\r\n", "/srv/zenfo, sede/"},
      {"   /srv/zenfo/\r\nseconda riga", "/srv/zenfo/"},
      // Made safe to name files in: a trailing "/" is added, a relative folder is the program's.
      {"/srv/zenfo\r\n", "/srv/zenfo/"},
      {"dati/\r\n", "@dati/"},
      // Cleaned once, so that every name built on it spells the folder one way.
      {"/srv//zenfo/../zenfo/./\r\n", "/srv/zenfo/"},
      {"dati//../dati\r\n", "@dati/"},
  };
  for (const auto& c : cases) {
    writeRr(c.rr);
    QString expected = c.expected;
    expected.replace(u'@', program());
    EXPECT_EQ(dataPathFor(program()), expected) << c.rr;
  }
}

TEST_F(DataPathTest, GarbledRrMeansTheProgramFolderAndIsLeftAsItIs) {
  const char garbled[] = "\x00\x01\xfe\xff/srv/\x07zenfo/\xc3";
  writeRr(QByteArray(garbled, sizeof garbled - 1));
  EXPECT_EQ(dataPathFor(program()), program());
  writeRr("\xff\xfe/srv/zenfo/");
  EXPECT_EQ(dataPathFor(program()), program());

  QFile rr(program() + QStringLiteral("rr"));
  ASSERT_TRUE(rr.open(QIODevice::ReadOnly));
  EXPECT_EQ(rr.readAll(), QByteArray("\xff\xfe/srv/zenfo/"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"rr"});
}

TEST_F(DataPathTest, UnreadableRrMeansTheProgramFolder) {
  QDir(dir.path()).mkdir(QStringLiteral("rr"));  // a folder where the file should be
  EXPECT_EQ(dataPathFor(program()), program());
}

} // namespace
} // namespace zenfo
