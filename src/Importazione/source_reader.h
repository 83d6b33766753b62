// The import sources are read by the reading libraries in a process of their own
// (importazione-lettore, beside the tool), under a memory limit and a limit on the time without
// any answer: a damaged file that makes a library take memory without end, stall or crash costs
// that process only, and the tool reports the file as unreadable and goes on.
#pragma once

#include "Importazione/import_source.h"

#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace zenfo {

struct SourceListing {
  QStringList tables;
  QString failure;  // empty when listed
};

// One source in its reader process, from the listing of its tables to the last table read: the
// file is opened once, when it is picked, and each table is read by the same process; a reader
// that has died is started again for the next table.
class SourceReader {
 public:
  SourceReader();
  ~SourceReader();
  SourceReader(SourceReader&& other) noexcept;
  SourceReader& operator=(SourceReader&& other) noexcept;

  // Starts the reader on `path` and lists the tables or sheets; UnreadableSourceText for anything
  // the reader could not list, its crash and its limits included.
  SourceListing open(const QString& path);

  // One table or sheet of the source opened; when the reader could not give it whole, the
  // unreadable table's text (the sheet's for a workbook), or the reader's own reason.
  SourceTableRead readTable(const QString& table);

 private:
  void stop();
  std::unique_ptr<QProcess> process_;
  QString path_;
};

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
