// A temporary installation for one test: a fresh folder as the program folder and the data
// directory (one folder, as a single-user installation has it, or two), set into ProgramPath
// and DataPath with their trailing separator, and deleted at the end. A WorkingContextGuard made
// before it puts the two paths back.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zenfo::test {

class TempFolders {
 public:
  enum Layout { SingleUser, SeparateDataFolder };
  explicit TempFolders(Layout layout = SingleUser);
  TempFolders(const TempFolders&) = delete;
  TempFolders& operator=(const TempFolders&) = delete;

  QString programPath() const { return programPath_; }
  QString dataPath() const { return dataPath_; }
  // A file's full name in the data directory.
  QString dataFile(const QString& name) const { return dataPath_ + name; }

 private:
  QTemporaryDir root_;
  QString programPath_;
  QString dataPath_;
};

} // namespace zenfo::test
