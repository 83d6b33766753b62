// Preloaded into a test program by scripts/dev/test_data/run: a QTemporaryDir made directly in
// $KEEP_ROOT stays on disk when it goes, so that the files a test wrote can be looked at.
#include <QTemporaryDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <cstdlib>

using Dtor = void (*)(QTemporaryDir*);

QTemporaryDir::~QTemporaryDir() {
  static Dtor real = reinterpret_cast<Dtor>(dlsym(RTLD_NEXT, "_ZN13QTemporaryDirD1Ev"));
  const char* root = std::getenv("KEEP_ROOT");
  if (root && isValid()) {
    const QString parent = QFileInfo(path()).absolutePath();
    if (QFileInfo(parent).canonicalFilePath() == QFileInfo(QString::fromLocal8Bit(root)).canonicalFilePath())
      setAutoRemove(false);
  }
  real(this);
}
