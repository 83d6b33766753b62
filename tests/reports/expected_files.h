// The expected files of the reports' tests, kept in expected/ beside them.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "support/expected_text.h"

namespace zenfo::test {

// The file's bytes, empty when it is missing.
inline QByteArray expectedBytes(const QString& name) { return expectedBytes(__FILE__, name); }

// An expected text in UTF-8.
inline QString expectedReport(const QString& name) { return QString::fromUtf8(expectedBytes(name)); }

} // namespace zenfo::test
