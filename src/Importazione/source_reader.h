// The import sources are read by the reading libraries in a process of their own
// (importazione-lettore, beside the tool), under a memory limit and a limit on the time without
// any answer: a damaged file that makes a library take memory without end, stall or crash costs
// that process only, and the tool reports the file as unreadable and goes on.
// Starting that process costs far more than reading a table: one is started ahead of need
// (ReaderStandby), so that what the operator waits for after picking a file is the reading.
#pragma once

#include "Importazione/import_source.h"
#include "Importazione/table_size_check.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QProcess;

namespace zenfo {

class FrameParser;

struct SourceReaderLimits {
  qint64 memoryBytes = qint64(1) << 30;  // the reader's address space, and all it may send
  int quietMilliseconds = 30000;         // the longest wait for its next bytes
  TableCaps table{};                     // the most of one table the tool takes from it
  bool operator==(const SourceReaderLimits&) const = default;
};

struct SourceListing {
  QStringList tables;
  QString failure;         // empty when listed
  bool cancelled = false;  // the wait was given up: nothing listed, nothing to say
};

// Called about every 50 ms while the reader has not answered yet, on the thread that waits: it
// keeps the screen alive and tells whether the operator still wants the answer. False gives the
// wait up and ends the reader.
using ReaderPatience = std::function<bool()>;

// One source in its reader process, from the listing of its tables to the last table read: the
// file is opened once, when it is picked, and each table is read by the same process; a reader
// that has died is started again for the next table. A process serves one file only.
class SourceReader {
 public:
  SourceReader();
  ~SourceReader();
  SourceReader(SourceReader&& other) noexcept;
  SourceReader& operator=(SourceReader&& other) noexcept;

  // A reader process started now, under the limits in force, waiting for its file.
  static SourceReader started();

  // Hands `path` to the reader (a new one unless this one is started, unused and under the limits
  // in force) and lists the tables or sheets; UnreadableSourceText for anything the reader could
  // not list, its crash and its limits included, followed by the limit when one stopped it.
  SourceListing open(const QString& path, const ReaderPatience& patience = {});

  // One table or sheet of the source opened; when the reader could not give it whole, the
  // unreadable table's text (the sheet's for a workbook, followed by the limit when one stopped the
  // reader), or the reader's own reason. A table past
  // the caps in force is refused as its rows arrive, and the reader ended.
  SourceTableRead readTable(const QString& table, const ReaderPatience& patience = {});

  // Until the started reader has its heap ready, within the time limit; false for a reader that
  // did not get there (and is ended) or was handed its file already.
  [[nodiscard]] bool waitUntilReady();

  // Started, alive, not handed a file yet, and under the limits in force.
  bool waiting() const;

  // The reader's process, 0 when there is none.
  qint64 processId() const;

 private:
  // Quiet and OutOfMemory: no answer, the reader stopped by its time or its memory limit.
  enum class Answer { Whole, None, Cancelled, Quiet, OutOfMemory };
  // What the failure `text` says: with the limit that stopped the reader, when one did.
  QString withLimit(const QString& text, Answer answer) const;
  template <class Take>
  Answer pump(bool untilReady, const ReaderPatience& patience, Take take);
  [[nodiscard]] bool send(const QByteArray& frame);
  bool start(bool ahead);
  void stop();
  std::unique_ptr<QProcess> process_;
  std::unique_ptr<FrameParser> parser_;  // what the process sends, from its start
  SourceReaderLimits limits_;            // those it was started under
  bool ready_ = false;                   // its Ready frame taken
  bool handed_ = false;                  // handed a file
  QString path_;
};

// The one reader kept waiting for the next file the operator picks: taken when the file is picked,
// and replaced once the tool is back in its event loop, so that starting the next one is never
// part of the wait. One that has died or was started under other limits is not handed out; the
// one left over when the standby goes is ended.
class ReaderStandby {
 public:
  ReaderStandby();
  ~ReaderStandby();
  ReaderStandby(const ReaderStandby&) = delete;
  ReaderStandby& operator=(const ReaderStandby&) = delete;

  // Starts the waiting reader if there is none.
  void start();
  // The waiting reader, or one started now when it cannot serve.
  SourceReader take();
  // Until the waiting reader is ready (SourceReader::waitUntilReady); false when there is none.
  [[nodiscard]] bool waitUntilReady();

 private:
  std::optional<SourceReader> waiting_;
  std::unique_ptr<QObject> context_;  // the replacement queued, dropped with the standby
};

// Test seams: the limits, and the failure the reader is told to stage ("memoria", "memoria-c" as a
// library in C meets it, "blocco" or "crash", standing for what damaged files make the libraries
// do; empty for none).
SourceReaderLimits setSourceReaderLimits(SourceReaderLimits limits);
QString setSourceReaderFaultForTests(QString fault);

// The reader program beside the running one.
QString sourceReaderProgram();

} // namespace zenfo
