/*
 * Makes the folders under one temporary root, then points the program's global paths at them; with
 * SingleUser both paths are the root itself.
 */
#include "support/temp_folders.h"

#include "common/globals.h"
#include "support/working_context.h"

#include <QDir>

namespace zenfo::test {

TempFolders::TempFolders(Layout layout) {
  const QString root = root_.path() + QLatin1Char('/');
  programPath_ = layout == SingleUser ? root : root + QStringLiteral("program/");
  dataPath_ = layout == SingleUser ? root : root + QStringLiteral("data/");
  QDir().mkpath(programPath_);
  QDir().mkpath(dataPath_);
  ProgramPath = programPath_;
  useDataPath(dataPath_);
}

} // namespace zenfo::test
