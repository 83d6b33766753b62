// An installation as zenfo-install-data lays it out (the companies file AA to ZZ with the model
// company "Azienda modello" in AA, its year with the predefined chart), copied into a folder.
// The build lays out one per working year the tests use (zenfo_use_seeded_installations in
// CMakeLists.txt): seeding writes every file durably and takes seconds, and every test runs in a
// process of its own, so each test copies instead of seeding again.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace zenfo::test {

// The folder the build laid the installation of `year` out in.
inline QString seededInstallationFolder(int year) {
  return QStringLiteral(ZENFO_SEEDED_INSTALLATIONS) + u'/' + QString::number(year);
}

// Copies the files the build laid out in `laidOut`, a folder of the seeded installations, into
// `folder`, which must exist; a file already there stops the copy, as seeding never overwrites one.
inline void copySeededFiles(const QString& folder, const QString& laidOut) {
  const QDir from(QStringLiteral(ZENFO_SEEDED_INSTALLATIONS) + u'/' + laidOut);
  const QStringList names = from.entryList(QDir::Files);
  ASSERT_FALSE(names.isEmpty()) << "nothing laid out in " << from.path().toStdString();
  for (const QString& name : names)
    ASSERT_TRUE(QFile::copy(from.filePath(name), QDir(folder).filePath(name))) << name.toStdString();
}

// Copies the installation of `year` into `folder`, as copySeededFiles does.
inline void copySeededInstallation(const QString& folder, int year) {
  ASSERT_TRUE(QDir(seededInstallationFolder(year)).exists(QStringLiteral("dataz.ISD")))
      << "no installation in " << seededInstallationFolder(year).toStdString();
  copySeededFiles(folder, QString::number(year));
}

} // namespace zenfo::test
