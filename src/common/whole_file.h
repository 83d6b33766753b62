// Files written whole or not at all: the bytes go to a temporary file beside the target, which
// replaces the target only once every byte is written. A reader never sees half a file, and a
// failure leaves the previous file as it was and no temporary file behind.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace zenfo {

// Writes `bytes` to `path`, making its folder when missing. False with what could not be done,
// in Italian and naming the folder or the file, in `error`.
[[nodiscard]] bool saveWholeFile(const QString& path, const QByteArray& bytes, QString& error);

// "Impossibile scrivere il file <path>": how every file the program writes tells of a failure.
QString fileWriteFailure(const QString& path);

// Test seam: the step that writes the bytes into the staged file; answers the bytes written or
// -1. Returns the previous one (empty: the plain write).
using WholeFileWrite = std::function<qint64(QIODevice& file, const QByteArray& bytes)>;
WholeFileWrite setWholeFileWrite(WholeFileWrite write);

} // namespace zenfo
