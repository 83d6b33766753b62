#include "Importazione/source_reader.h"

#include "Importazione/source_frames.h"
#include "platform/seam.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

namespace zenfo {

namespace {

Seam<SourceReaderLimits> limits;
Seam<QString> fault;

// What one run of the reader gave: every frame up to End, or nothing usable.
struct ReaderAnswer {
  bool complete = false;          // an End or a Failure frame came, after well-formed frames only
  QString failure;                // the reader's own reason, from its Failure frame
};

// Runs the reader with `arguments` and hands each frame to `take` as it arrives; false from
// `take` spoils the answer.
template <class Take>
ReaderAnswer runReader(const QStringList& arguments, Take take) {
  ReaderAnswer answer;
  const SourceReaderLimits held = limits.get();
  QProcess reader;
  reader.setProgram(sourceReaderProgram());
  QStringList all;
  if (!fault.get().isEmpty()) all << QStringLiteral("--guasto=") + fault.get();
  reader.setArguments(all + arguments);
  reader.setStandardInputFile(QProcess::nullDevice());
  reader.setStandardErrorFile(QProcess::nullDevice());
  const rlim_t memory = rlim_t(held.memoryBytes);
  reader.setChildProcessModifier([memory] {
    const rlimit limit{memory, memory};
    setrlimit(RLIMIT_AS, &limit);
    // The reader never outlives the tool.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
  });
  reader.start(QIODevice::ReadOnly);
  if (!reader.waitForStarted()) return answer;
  FrameParser parser(held.memoryBytes);
  bool ended = false;
  bool spoilt = false;
  const auto takeFrames = [&] {
    parser.add(reader.readAllStandardOutput());
    while (!ended && !spoilt) {
      std::optional<Frame> frame = parser.next();
      if (!frame) break;
      if (frame->kind == FrameKind::End || frame->kind == FrameKind::Failure) {
        ended = true;
        answer.complete = frame->kind == FrameKind::End || frame->texts.size() == 1;
        if (frame->kind == FrameKind::Failure) answer.failure = frame->texts.value(0);
      } else if (!take(std::move(*frame))) {
        spoilt = true;
      }
    }
    if (parser.spoilt() || (ended && parser.pending())) spoilt = true;
  };
  while (!ended && !spoilt) {
    if (reader.waitForReadyRead(held.quietMilliseconds)) {
      takeFrames();
      continue;
    }
    // Either the reader ended (what it wrote last is still to take) or it went quiet too long.
    if (reader.state() != QProcess::NotRunning) break;
    takeFrames();
    break;
  }
  if (reader.state() != QProcess::NotRunning) {
    // Done or not, a reader that is still there after its answer has nothing more to say.
    if (!ended || !reader.waitForFinished(held.quietMilliseconds)) {
      reader.kill();
      reader.waitForFinished(-1);
    }
  }
  if (spoilt || !ended) answer.complete = false;
  return answer;
}

} // namespace

SourceReaderLimits setSourceReaderLimits(SourceReaderLimits value) { return limits.set(value); }
QString setSourceReaderFaultForTests(QString value) { return fault.set(std::move(value)); }

QString sourceReaderProgram() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/importazione-lettore");
}

SourceListing listSourceTables(const QString& path) {
  SourceListing listing;
  listing.failure = UnreadableSourceText;
  if (sourceKindOf(path) == SourceKind::None) return listing;
  QStringList tables;
  bool listed = false;
  const ReaderAnswer answer = runReader({QStringLiteral("tabelle"), path}, [&](Frame&& frame) {
    if (frame.kind != FrameKind::Tables || listed) return false;
    tables = std::move(frame.texts);
    listed = true;
    return true;
  });
  if (answer.complete && answer.failure.isEmpty() && listed) listing = {tables, QString()};
  return listing;
}

SourceTableRead readSourceTable(const QString& path, const QString& table) {
  const SourceKind kind = sourceKindOf(path);
  SourceTableRead read;
  bool withFields = false;
  const ReaderAnswer answer = runReader({QStringLiteral("tabella"), path, table}, [&](Frame&& frame) {
    if (frame.kind == FrameKind::Fields && !withFields) {
      read.table.fields = std::move(frame.texts);
      withFields = true;
      return true;
    }
    if (frame.kind != FrameKind::Row || !withFields || frame.texts.size() != read.table.fields.size()) return false;
    read.table.rows.push_back(std::move(frame.texts));
    return true;
  });
  if (answer.complete && !answer.failure.isEmpty()) {
    read = {{}, answer.failure};
  } else if (!answer.complete || !withFields) {
    read = {{}, kind == SourceKind::Excel ? unreadableSheetText(table) : unreadableTableText(table)};
  }
  return read;
}

} // namespace zenfo
