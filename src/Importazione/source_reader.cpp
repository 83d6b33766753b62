#include "Importazione/source_reader.h"

#include "Importazione/source_frames.h"
#include "platform/seam.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <utility>

namespace zenfo {

namespace {

Seam<SourceReaderLimits> limits;
Seam<QString> fault;

// What the reader's next frame does to the answer being read.
enum class Taken { More, Done, Spoilt };

// `ahead`: started before the file is picked, with time to get ready.
std::unique_ptr<QProcess> startProcess(const SourceReaderLimits& held, bool ahead) {
  auto reader = std::make_unique<QProcess>();
  reader->setProgram(sourceReaderProgram());
  reader->setArguments({});
  reader->setStandardErrorFile(QProcess::nullDevice());
  if (ahead) {
    // Its libraries' functions are bound as it starts rather than on first call.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
    reader->setProcessEnvironment(environment);
  }
  const rlim_t memory = rlim_t(held.memoryBytes);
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

// Holds the readers ended but not yet gone; those still there when the application goes are
// waited for then.
class Reaper final : public QObject {
 public:
  using QObject::QObject;
  ~Reaper() override {
    for (QProcess* process : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) process->waitForFinished(-1);
  }
};

// Ends a reader without waiting for it to go (a process that took much memory takes a while to
// give it back): it is killed, as it holds nothing to keep, and reaped when the event loop sees
// it end.
void retire(std::unique_ptr<QProcess> process) {
  if (process->state() == QProcess::NotRunning) return;
  process->kill();
  static QPointer<Reaper> reaper;
  if (!reaper && QCoreApplication::instance() != nullptr) reaper = new Reaper(QCoreApplication::instance());
  if (!reaper) {
    process->waitForFinished(-1);
    return;
  }
  QProcess* retired = process.release();
  QObject::connect(retired, &QProcess::finished, retired, &QObject::deleteLater);
  retired->setParent(reaper);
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
    parser_ = std::move(other.parser_);
    limits_ = other.limits_;
    ready_ = std::exchange(other.ready_, false);
    handed_ = std::exchange(other.handed_, false);
    path_ = std::move(other.path_);
  }
  return *this;
}

SourceReader SourceReader::started() {
  SourceReader reader;
  reader.start(true);
  return reader;
}

bool SourceReader::start(bool ahead) {
  stop();
  limits_ = limits.get();
  // No honest frame is larger than a table's text and the lengths of its cells (plus room for a
  // listing): what is held while a frame arrives stays within that.
  parser_ = std::make_unique<FrameParser>(limits_.memoryBytes,
                                          limits_.table.textBytes + 4 * limits_.table.cells + (qint64(1) << 16));
  ready_ = false;
  handed_ = false;
  process_ = startProcess(limits_, ahead);
  return process_ != nullptr;
}

void SourceReader::stop() {
  if (process_) retire(std::move(process_));
  parser_.reset();
}

bool SourceReader::waiting() const {
  // A process that has ended is seen as such only once asked.
  return process_ && !handed_ && limits_ == limits.get() && process_->state() == QProcess::Running &&
         !process_->waitForFinished(0);
}

qint64 SourceReader::processId() const { return process_ ? process_->processId() : 0; }

// Reads what the reader sends, handing each frame to `take` as it arrives, up to the frame that
// ends the answer; a reader says it is Ready before anything else, and `untilReady` ends there.
// A reader that goes quiet for longer than the limit, dies or sends what is not an answer (a frame
// `take` refuses included) gives no answer. With `patience`, the wait goes in short looks at the
// pipe with the patience asked between them.
template <class Take>
SourceReader::Answer SourceReader::pump(bool untilReady, const ReaderPatience& patience, Take take) {
  constexpr int Look = 50;  // ms
  bool done = false;
  bool spoilt = false;
  const auto takeFrames = [&] {
    parser_->add(process_->readAllStandardOutput());
    while (!done && !spoilt) {
      std::optional<Frame> frame = parser_->next();
      if (!frame) break;
      if (!ready_) {
        ready_ = frame->kind == FrameKind::Ready;
        spoilt = !ready_;
        done = untilReady;
        continue;
      }
      switch (take(std::move(*frame))) {
        case Taken::More: break;
        case Taken::Done: done = true; break;
        case Taken::Spoilt: spoilt = true; break;
      }
    }
    // The reader speaks only when asked: nothing may follow the end of an answer.
    if (parser_->spoilt() || (done && parser_->pending())) spoilt = true;
  };
  QDeadlineTimer quiet(limits_.quietMilliseconds);
  while (!done && !spoilt) {
    const qint64 wait = patience ? std::min<qint64>(Look, quiet.remainingTime()) : quiet.remainingTime();
    // What the event loop took off the pipe while the patience ran is waiting in the buffer.
    if (process_->bytesAvailable() > 0 || process_->waitForReadyRead(int(wait))) {
      takeFrames();
      quiet.setRemainingTime(limits_.quietMilliseconds);
    } else if (process_->state() == QProcess::NotRunning) {
      // What it wrote last is still to take.
      takeFrames();
      if (!done && process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == ReaderOutOfMemoryExit)
        return Answer::OutOfMemory;
      break;
    } else if (quiet.hasExpired()) {
      return Answer::Quiet;
    }
    // Asked while rows stream in as much as while the reader is silent.
    if (!done && !spoilt && patience && !patience()) return Answer::Cancelled;
  }
  return done && !spoilt ? Answer::Whole : Answer::None;
}

QString SourceReader::withLimit(const QString& text, Answer answer) const {
  switch (answer) {
    case Answer::Quiet:
      return text + QStringLiteral(": la lettura è stata interrotta dopo %1 secondi senza progressi")
                        .arg(QLocale(QLocale::Italian).toString(limits_.quietMilliseconds / 1000.0));
    case Answer::OutOfMemory:
      return text + QStringLiteral(": la lettura è stata interrotta perché chiedeva più di %1 MB di memoria")
                        .arg(limits_.memoryBytes >> 20);
    default: return text;
  }
}

bool SourceReader::send(const QByteArray& frame) {
  return process_->write(frame) == frame.size() && process_->waitForBytesWritten(limits_.quietMilliseconds);
}

bool SourceReader::waitUntilReady() {
  if (!process_ || handed_) return false;
  if (ready_ || pump(true, {}, [](Frame&&) { return Taken::Spoilt; }) == Answer::Whole) return true;
  stop();
  return false;
}

SourceListing SourceReader::open(const QString& path, const ReaderPatience& patience) {
  path_ = path;
  SourceListing listing;
  listing.failure = UnreadableSourceText;
  if (sourceKindOf(path) == SourceKind::None) {
    stop();
    return listing;
  }
  if (!waiting() && !start(false)) return listing;
  handed_ = true;
  QByteArray request;
  appendFrame(request, FrameKind::Open, fault.get().isEmpty() ? QStringList{path} : QStringList{path, fault.get()});
  QStringList tables;
  bool listed = false;
  bool failed = false;
  const Answer answer = !send(request) ? Answer::None : pump(false, patience, [&](Frame&& frame) {
    switch (frame.kind) {
      case FrameKind::Tables:
        if (listed) return Taken::Spoilt;
        tables = std::move(frame.texts);
        listed = true;
        return Taken::More;
      case FrameKind::End: return Taken::Done;
      case FrameKind::Failure: failed = true; return Taken::Done;
      default: return Taken::Spoilt;
    }
  });
  if (answer == Answer::Whole && !failed && listed) return {tables, QString()};
  stop();
  if (answer == Answer::Cancelled) return {{}, QString(), true};
  listing.failure = withLimit(listing.failure, answer);
  return listing;
}

SourceTableRead SourceReader::readTable(const QString& table, const ReaderPatience& patience) {
  const bool sheet = sourceKindOf(path_) == SourceKind::Excel;
  const QString unreadable = sheet ? unreadableSheetText(table) : unreadableTableText(table);
  // A reader that has died (or was never there) is started again on the same file.
  if (!process_ || !handed_ || process_->state() != QProcess::Running) {
    const QString path = path_;
    const SourceListing reopened = open(path, patience);
    if (reopened.cancelled) return {{}, QString(), true};
    if (!reopened.failure.isEmpty()) return {{}, unreadable};
  }
  QByteArray request;
  appendFrame(request, FrameKind::Request, fault.get().isEmpty() ? QStringList{table} : QStringList{table, fault.get()});
  SourceTableRead read;
  bool withFields = false;
  QString failure;
  bool failed = false;
  // The reader refuses a table past the caps itself; this holds the tool to them whatever it sends.
  TableSizeCheck size(table, sheet, limits_.table);
  QString refusal;
  const Answer answer = !send(request) ? Answer::None : pump(false, patience, [&](Frame&& frame) {
    switch (frame.kind) {
      case FrameKind::Fields:
        if (withFields) return Taken::Spoilt;
        read.table.fields = std::move(frame.texts);
        size.fields(read.table.fields.size());
        withFields = true;
        return Taken::More;
      case FrameKind::UnreadableDate: {
        if (!withFields || frame.texts.size() != 1) return Taken::Spoilt;
        bool number = false;
        const int column = frame.texts.first().toInt(&number);
        if (!number || column < 0 || column >= read.table.fields.size()) return Taken::Spoilt;
        read.table.unreadableDates.push_back({int(read.table.rows.size()), column});
        return Taken::More;
      }
      case FrameKind::NumberCells:
        if (!withFields || frame.texts.isEmpty() || frame.texts.size() > read.table.fields.size()) return Taken::Spoilt;
        for (const QString& text : frame.texts) {
          bool number = false;
          const int column = text.toInt(&number);
          if (!number || column < 0 || column >= read.table.fields.size()) return Taken::Spoilt;
          read.table.numberCells.push_back({int(read.table.rows.size()), column});
        }
        return Taken::More;
      case FrameKind::Row:
        if (!withFields || frame.texts.size() != read.table.fields.size()) return Taken::Spoilt;
        refusal = size.row(frame.texts);
        if (!refusal.isEmpty()) return Taken::Spoilt;
        read.table.rows.push_back(std::move(frame.texts));
        return Taken::More;
      case FrameKind::End: return withFields ? Taken::Done : Taken::Spoilt;
      case FrameKind::Failure:
        if (frame.texts.size() != 1) return Taken::Spoilt;
        failure = frame.texts.first();
        failed = true;
        return Taken::Done;
      default: return Taken::Spoilt;
    }
  });
  if (answer == Answer::Whole && failed) return {{}, failure.isEmpty() ? unreadable : failure};
  if (answer != Answer::Whole) {
    // The rest of a table refused, or of an answer given up, is not waited for.
    stop();
    if (answer == Answer::Cancelled) return {{}, QString(), true};
    return {{}, refusal.isEmpty() ? withLimit(unreadable, answer) : refusal};
  }
  return read;
}

ReaderStandby::ReaderStandby() : context_(std::make_unique<QObject>()) {}
ReaderStandby::~ReaderStandby() = default;

void ReaderStandby::start() {
  if (!waiting_ || !waiting_->waiting()) waiting_ = SourceReader::started();
}

SourceReader ReaderStandby::take() {
  std::optional<SourceReader> taken = std::exchange(waiting_, std::nullopt);
  QMetaObject::invokeMethod(context_.get(), [this] { start(); }, Qt::QueuedConnection);
  if (taken && taken->waiting()) return std::move(*taken);
  return SourceReader();
}

bool ReaderStandby::waitUntilReady() { return waiting_ && waiting_->waitUntilReady(); }

} // namespace zenfo
