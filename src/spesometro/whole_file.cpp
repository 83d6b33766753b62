/*
 * Writes a byte array to a path through QSaveFile, making the folder first and leaving the
 * replacement to commit. Each failure returns false and, when the caller passed a non-null error,
 * puts a text there; success leaves error untouched.
 */
#include "spesometro/whole_file.h"

#include "platform/seam.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zenfo {

namespace {

Seam<bool> writeFault;

} // namespace

void setWholeFileWriteFaultForTests(bool on) { writeFault.set(on); }

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    if (error) *error = QStringLiteral("Impossibile creare la cartella ") + QDir::toNativeSeparators(folder);
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  // The fault writes the first half for real, so what is left behind is a true partial file.
  const qsizetype length = writeFault.get() ? bytes.size() / 2 : bytes.size();
  // A faulted write succeeds for the half it was given, 5 bytes of 10, so the count alone would
  // let it reach commit; the second test makes it fail.
  if (file.write(bytes.constData(), length) != length || writeFault.get()) {
    if (error) *error = writeFault.get() ? QStringLiteral("Spazio insufficiente sul disco") : file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

} // namespace zenfo
