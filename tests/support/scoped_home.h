// The home folder set to a test's own for as long as it lives, then put back: a path the operator
// types with "~", or without a folder, is read from the home folder, and a test must not write
// into the real one.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace zenfo::test {

class ScopedHome {
 public:
  explicit ScopedHome(const QString& home) : before_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home)); }
  ~ScopedHome() { qputenv("HOME", before_); }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  QByteArray before_;
};

} // namespace zenfo::test
