#include "platform/calculator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace zenfo {
namespace {

// PATH pointing at a folder of fake calculators for the length of a test.
class FakePath {
public:
  FakePath() : saved_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toLocal8Bit()); }
  ~FakePath() { qputenv("PATH", saved_); }

  // A script that records its start in `marker` (or does nothing without one).
  QString install(const QString& name, const QString& marker = {}, bool executable = true) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    if (!marker.isEmpty()) file.write(QStringLiteral("echo \"$#\" > '%1'\n").arg(marker).toLocal8Bit());
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
  }
  QString folder() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
  QByteArray saved_;
};

TEST(Calculator, TheFirstInstalledInOrderOfPreferenceIsChosen) {
  FakePath path;
  EXPECT_TRUE(findCalculator().isEmpty());

  path.install(QStringLiteral("gnome-calculator"), {}, /*executable=*/false);  // not runnable: skipped
  const QString xcalc = path.install(QStringLiteral("xcalc"));
  EXPECT_EQ(findCalculator(), xcalc);
  const QString kcalc = path.install(QStringLiteral("kcalc"));
  EXPECT_EQ(findCalculator(), kcalc);
}

TEST(Calculator, NoneInstalledStartsNothing) {
  FakePath path;
  EXPECT_FALSE(startCalculator());
}

TEST(Calculator, StartsDetachedWithoutArguments) {
  FakePath path;
  const QString marker = QDir(path.folder()).filePath(QStringLiteral("started"));
  path.install(QStringLiteral("qalculate-gtk"), marker);
  ASSERT_TRUE(startCalculator());

  // The marker exists from the moment the shell opens it, before its line is written: read until
  // the line is whole. A minute is far beyond a start on a busy machine, and only waited out when
  // the calculator never runs.
  QByteArray line;
  QElapsedTimer clock;
  clock.start();
  while (!line.endsWith('\n') && clock.elapsed() < 60000) {
    QThread::msleep(20);
    QFile file(marker);
    if (file.open(QIODevice::ReadOnly)) line = file.readAll();
  }
  ASSERT_TRUE(line.endsWith('\n')) << "the calculator never ran";
  EXPECT_EQ(line.trimmed(), "0");  // no arguments
}

} // namespace
} // namespace zenfo
