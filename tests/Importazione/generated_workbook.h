// Excel workbooks made at test time by a python3-xlwt script that saves the book to sys.argv[1].
#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace zenfo::test {

inline QString writeWorkbook(const QString& path, const QString& script) {
  QProcess python;
  // Debian's interpreter, which has python3-xlwt.
  python.start("/usr/bin/python3", {"-c", script, path});
  python.waitForFinished();
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return path;
}

} // namespace zenfo::test
