/*
 * Checks the password setting kept in an installation's settings file, each test working in
 * temporary folders. Ensuring the setting writes one where none exists; loading takes it from the
 * file into a password shared by the whole process. The order of loads therefore matters, within a
 * test and between rows of a table.
 */
#include "common/file_set.h"
#include "common/installation_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace zenfo {
namespace {

// A failed open ends only this helper; the calling test runs on.
void writeSettings(const QString& folder, const QByteArray& text) {
  QFile f(installationSettingsFile(folder));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

TEST(DataFilePasswordSetting, ANewInstallationGetsItsOwnPasswordAndKeepsIt) {
  QTemporaryDir a, b;
  ASSERT_EQ(ensureDataFilePassword(a.path()), PasswordSettingOutcome::Written);
  ASSERT_EQ(ensureDataFilePassword(b.path()), PasswordSettingOutcome::Written);
  ASSERT_TRUE(loadDataFilePassword(a.path()));
  // Copied now, since loading b's password replaces the one in use.
  const std::string first = dataFilePassword();
  EXPECT_TRUE(isDataFilePasswordText(QString::fromStdString(first))) << first;
  ASSERT_TRUE(loadDataFilePassword(b.path()));
  EXPECT_NE(dataFilePassword(), first);

  EXPECT_EQ(ensureDataFilePassword(a.path()), PasswordSettingOutcome::Kept);
  // b's password is in use here, so a's can only come back from its file.
  ASSERT_TRUE(loadDataFilePassword(a.path()));
  EXPECT_EQ(dataFilePassword(), first);
}

TEST(DataFilePasswordSetting, OnlyAWellFormedPasswordIsTaken) {
  // Each refused row departs from the first, of 19 capitals and digits, in one respect.
  const struct {
    QByteArray text;
    bool taken;
  } cases[] = {
      {"[Archivi]\nPassword=K7S8B1S0W1M0S5W9Z9W\n", true},
      {"[Archivi]\nPassword=K7U6B1K9T3B1B8I3C4\n", false},   // 18 characters
      {"[Archivi]\nPassword=K7H3Z8E2I5A9M0O6U6HF\n", false}, // 20
      {"[Archivi]\nPassword=k7e8w7e4j9l7g6w6o3e\n", false},  // lower case
      {"[Archivi]\nPassword=K7U6B1K9T3B1B8I3C4-\n", false},
      {"[Altro]\nPassword=K7S8B1S0W1M0S5W9Z9W\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QTemporaryDir dir;
    writeSettings(dir.path(), c.text);
    // Set again for each row, or a refused row would find the password an accepted one left.
    setDataFilePassword("IN USO");
    EXPECT_EQ(loadDataFilePassword(dir.path()), c.taken);
    EXPECT_EQ(dataFilePassword(), c.taken ? "K7S8B1S0W1M0S5W9Z9W" : "IN USO");
  }
  // A missing settings file leaves the password in use too.
  QTemporaryDir empty;
  // The last row was refused, so "IN USO" still stands.
  EXPECT_FALSE(loadDataFilePassword(empty.path()));
  EXPECT_EQ(dataFilePassword(), "IN USO");
}

TEST(DataFilePasswordSetting, AnExistingSettingIsNeverReplaced) {
  QTemporaryDir dir;
  // Even one the program would refuse: it is the installer's to correct, not ours to overwrite.
  writeSettings(dir.path(), "[Archivi]\nPassword=corta\n");
  // Kept tells only that a setting was there, not that it would load.
  EXPECT_EQ(ensureDataFilePassword(dir.path()), PasswordSettingOutcome::Kept);
  QFile f(installationSettingsFile(dir.path()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "[Archivi]\nPassword=corta\n");
}

} // namespace
} // namespace zenfo
