// A file that leaves the program written whole or not at all: the bytes go to a temporary file
// beside it, which replaces the earlier file only once everything is written, so a failure at
// any point leaves the earlier file as it was and no partial file behind.
#pragma once

#include <QByteArray>
#include <QString>

namespace zenfo {

// Makes the file's folder when it is missing. False with the platform's description of the
// failure in `error`.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error);

// Test seam: the next writes stop halfway, as a full disk would stop them.
void setWholeFileWriteFaultForTests(bool on);

} // namespace zenfo
