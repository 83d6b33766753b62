// The import sources are read by the reading libraries in a process of their own
// (importazione-lettore, beside the tool), under a memory limit and a limit on the time without
// any answer: a damaged file that makes a library take memory without end, stall or crash costs
// that process only, and the tool reports the file as unreadable and goes on.
#pragma once

#include "Importazione/import_source.h"

#include <QString>
#include <QStringList>

namespace zenfo {

struct SourceListing {
  QStringList tables;
  QString failure;  // empty when listed
};

// The tables or sheets of the source; UnreadableSourceText for anything the reader could not
// list, its crash and its limits included.
SourceListing listSourceTables(const QString& path);

// One table or sheet; when the reader could not give it whole, the unreadable table's text (the
// sheet's for a workbook), or the reader's own reason.
SourceTableRead readSourceTable(const QString& path, const QString& table);

struct SourceReaderLimits {
  qint64 memoryBytes = qint64(1) << 30;  // the reader's address space, and all it may send
  int quietMilliseconds = 30000;         // the longest wait for its next bytes
};

// Test seams: the limits, and the failure the reader is told to stage ("memoria", "blocco" or
// "crash", standing for what damaged files make the libraries do; empty for none).
SourceReaderLimits setSourceReaderLimits(SourceReaderLimits limits);
QString setSourceReaderFaultForTests(QString fault);

// The reader program beside the running one.
QString sourceReaderProgram();

} // namespace zenfo
