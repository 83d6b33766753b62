// Readers against writers of one file, as real processes: this test program started again for
// each writer, while the test reads the file over and over and judges every read.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

namespace zenfo::test {

// Starts this program once per environment (each added to the system's), running the tests of
// `filter`; until all have ended, reads `path` whenever it exists and hands the bytes to `fault`,
// which answers what is wrong with them (empty: nothing). A fault, or a writer that does not end
// well, fails the calling test. Answers the number of reads made.
int readWhileRewritten(const QString& path, const QString& filter, const QList<QProcessEnvironment>& writers,
                       const std::function<QString(const QByteArray&)>& fault);

} // namespace zenfo::test
