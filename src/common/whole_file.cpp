#include "common/whole_file.h"

#include "platform/seam.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zenfo {

namespace {
Seam<WholeFileWrite> wholeFileWrite;
} // namespace

WholeFileWrite setWholeFileWrite(WholeFileWrite write) { return wholeFileWrite.set(std::move(write)); }

QString fileWriteFailure(const QString& path) {
  return QStringLiteral("Impossibile scrivere il file %1").arg(QDir::toNativeSeparators(path));
}

// The system's own words would reach the operator in English: every failure is told by what
// could not be done and where.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("Impossibile creare la cartella %1").arg(QDir::toNativeSeparators(folder));
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = fileWriteFailure(path);
    return false;
  }
  const qint64 written = wholeFileWrite ? wholeFileWrite.get()(file, bytes) : file.write(bytes);
  if (written != bytes.size()) {
    error = fileWriteFailure(path);
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    error = fileWriteFailure(path);
    return false;
  }
  return true;
}

} // namespace zenfo
