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

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("Impossibile creare la cartella %1").arg(QDir::toNativeSeparators(folder));
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  const qint64 written = wholeFileWrite ? wholeFileWrite.get()(file, bytes) : file.write(bytes);
  if (written != bytes.size()) {
    error = file.error() != QFileDevice::NoError ? file.errorString()
                                                 : QStringLiteral("Scrittura del file %1 non completata").arg(QDir::toNativeSeparators(path));
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

} // namespace zenfo
