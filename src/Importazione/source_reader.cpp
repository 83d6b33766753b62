#include "Importazione/source_reader.h"

#include "Importazione/source_frames.h"
#include "platform/seam.h"

#include <QCoreApplication>
#include <QProcess>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>
#include <memory>

namespace zenfo {

namespace {

Seam<SourceReaderLimits> limits;
Seam<QString> fault;

// What the reader answered to one question: every frame up to End, or nothing usable.
struct ReaderAnswer {
  bool complete = false;  // an End or a Failure frame came, after well-formed frames only
  QString failure;        // the reader's own reason, from its Failure frame
};

std::unique_ptr<QProcess> startReader(const QString& path) {
  auto reader = std::make_unique<QProcess>();
  reader->setProgram(sourceReaderProgram());
  QStringList arguments;
  if (!fault.get().isEmpty()) arguments << QStringLiteral("--guasto=") + fault.get();
  reader->setArguments(arguments << path);
  reader->setStandardErrorFile(QProcess::nullDevice());
  const rlim_t memory = rlim_t(limits.get().memoryBytes);
  reader->setChildProcessModifier([memory] {
    const rlimit limit{memory, memory};
    setrlimit(RLIMIT_AS, &limit);
    // The reader never outlives the tool.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
  });
  reader->start(QIODevice::ReadWrite);
  if (!reader->waitForStarted()) return nullptr;
  return reader;
}

// Reads the reader's answer, handing each frame to `take` as it arrives; false from `take`
// spoils the answer. A reader that goes quiet for longer than the limit, dies or sends what is
// not an answer gets an incomplete one.
template <class Take>
ReaderAnswer readAnswer(QProcess& reader, Take take) {
  ReaderAnswer answer;
  const SourceReaderLimits held = limits.get();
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
  if (reader.bytesAvailable() > 0) takeFrames();
  while (!ended && !spoilt) {
    if (reader.waitForReadyRead(held.quietMilliseconds)) {
      takeFrames();
      continue;
    }
    // Either the reader ended (what it wrote last is still to take) or it went quiet too long.
    if (reader.state() == QProcess::NotRunning) takeFrames();
    break;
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

SourceReader::SourceReader() = default;
SourceReader::~SourceReader() { stop(); }
SourceReader::SourceReader(SourceReader&& other) noexcept = default;
SourceReader& SourceReader::operator=(SourceReader&& other) noexcept {
  if (this != &other) {
    stop();
    process_ = std::move(other.process_);
    path_ = std::move(other.path_);
  }
  return *this;
}

void SourceReader::stop() {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    // Its input closed, a reader ends by itself; one that does not is ended.
    process_->closeWriteChannel();
    if (!process_->waitForFinished(limits.get().quietMilliseconds)) {
      process_->kill();
      process_->waitForFinished(-1);
    }
  }
  process_.reset();
}

SourceListing SourceReader::open(const QString& path) {
  stop();
  path_ = path;
  SourceListing listing;
  listing.failure = UnreadableSourceText;
  if (sourceKindOf(path) == SourceKind::None) return listing;
  process_ = startReader(path);
  if (!process_) return listing;
  QStringList tables;
  bool listed = false;
  const ReaderAnswer answer = readAnswer(*process_, [&](Frame&& frame) {
    if (frame.kind != FrameKind::Tables || listed) return false;
    tables = std::move(frame.texts);
    listed = true;
    return true;
  });
  if (answer.complete && answer.failure.isEmpty() && listed) {
    listing = {tables, QString()};
  } else {
    process_->kill();
    process_->waitForFinished(-1);
    process_.reset();
  }
  return listing;
}

SourceTableRead SourceReader::readTable(const QString& table) {
  const QString unreadable =
      sourceKindOf(path_) == SourceKind::Excel ? unreadableSheetText(table) : unreadableTableText(table);
  // A reader that has died (or was never there) is started again on the same file.
  if (!process_ || process_->state() != QProcess::Running) {
    const QString path = path_;
    if (!open(path).failure.isEmpty()) return {{}, unreadable};
  }
  QByteArray request;
  appendFrame(request, FrameKind::Request, fault.get().isEmpty() ? QStringList{table} : QStringList{table, fault.get()});
  SourceTableRead read;
  bool withFields = false;
  ReaderAnswer answer;
  if (process_->write(request) == request.size() && process_->waitForBytesWritten(limits.get().quietMilliseconds)) {
    answer = readAnswer(*process_, [&](Frame&& frame) {
      if (frame.kind == FrameKind::Fields && !withFields) {
        read.table.fields = std::move(frame.texts);
        withFields = true;
        return true;
      }
      if (frame.kind == FrameKind::UnreadableDate && withFields && frame.texts.size() == 1) {
        bool number = false;
        const int column = frame.texts.first().toInt(&number);
        if (!number || column < 0 || column >= read.table.fields.size()) return false;
        read.table.unreadableDates.push_back({int(read.table.rows.size()), column});
        return true;
      }
      if (frame.kind != FrameKind::Row || !withFields || frame.texts.size() != read.table.fields.size()) return false;
      read.table.rows.push_back(std::move(frame.texts));
      return true;
    });
  }
  if (answer.complete && !answer.failure.isEmpty()) return {{}, answer.failure};
  if (!answer.complete || !withFields) {
    // What the reader holds can no longer be trusted: the next table gets a fresh one.
    process_->kill();
    process_->waitForFinished(-1);
    process_.reset();
    return {{}, unreadable};
  }
  return read;
}

} // namespace zenfo
