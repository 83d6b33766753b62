// An installation as zenfo-install-data lays it out (the companies file AA to ZZ with the model
// company "Azienda modello" in AA, its year with the predefined chart), copied into a folder.
// Each year is seeded once per test program: seeding writes every file durably and takes a
// while. Header only, for the test programs that link the archives.
#pragma once

#include "archives/installation_data.h"
#include "archives/installation_seed.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zenfo::test {

inline void copySeededInstallation(const QString& folder, int year) {
  static std::map<int, std::unique_ptr<QTemporaryDir>> seeded;
  auto& once = seeded[year];
  if (!once) {
    once = std::make_unique<QTemporaryDir>();
    InstallationData data;
    QString error;
    ASSERT_TRUE(loadInstallationData(QStringLiteral(ZENFO_INSTALL_DATA_DIR), data, error)) << error.toStdString();
    ASSERT_FALSE(seedInstallation(once->path(), data, year).failed());
  }
  const QDir from(once->path());
  for (const QString& name : from.entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(from.filePath(name), folder + u'/' + name)) << name.toStdString();
}

} // namespace zenfo::test
