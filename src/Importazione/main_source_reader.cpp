// importazione-lettore: reads an import source for the import tool, in a process of its own, so
// that a damaged file that makes the reading libraries run away or crash takes only this process
// down. The tool starts it with its limits set and reads the frames it writes to its standard
// output (source_frames.h).
//
//   importazione-lettore FILE    lists the tables or sheets, then reads each one the tool asks for
//                                on its standard input, row by row, until that input ends
//
// A first argument "--guasto=memoria|blocco|crash" makes it fail the way a damaged file makes the
// libraries fail, as a second text of a request does for that table; the tool passes them only
// under its tests.
#include "Importazione/import_source.h"
#include "Importazione/source_frames.h"

#include <QString>

#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

using namespace zenfo;

// Sends the frames a piece at a time, so the tool sees the rows arrive while the rest is read.
class FrameWriter {
 public:
  ~FrameWriter() { flush(); }
  void send(FrameKind kind, const QStringList& texts) {
    appendFrame(buffer_, kind, texts);
    if (buffer_.size() >= 64 * 1024) flush();
  }
  bool flush() {
    const char* at = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
      const ssize_t written = ::write(STDOUT_FILENO, at, size_t(left));
      if (written <= 0) return false;
      at += written;
      left -= written;
    }
    buffer_.clear();
    return true;
  }

 private:
  QByteArray buffer_;
};

// Takes and touches memory until the limit stops it; past twice the limit (no limit at work) it
// goes on as if nothing had happened, and the caller sees an answer it should never have got.
void runAwayWithMemory() {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  const size_t bound = limit.rlim_cur == RLIM_INFINITY ? size_t(512) << 20 : size_t(limit.rlim_cur) * 2;
  std::vector<char*> blocks;
  constexpr size_t Block = size_t(16) << 20;
  for (size_t taken = 0; taken < bound; taken += Block) {
    char* block = new char[Block];
    std::memset(block, 1, Block);
    blocks.push_back(block);
  }
  for (char* block : blocks) delete[] block;
}

void fail(const QString& fault) {
  if (fault == QLatin1String("memoria")) {
    runAwayWithMemory();
  } else if (fault == QLatin1String("blocco")) {
    for (;;) pause();
  } else if (fault == QLatin1String("crash")) {
    std::raise(SIGSEGV);
  }
}

// The next request on the standard input; nothing once that input ends or breaks.
std::optional<Frame> nextRequest(FrameParser& parser) {
  for (;;) {
    if (std::optional<Frame> frame = parser.next()) return frame;
    if (parser.spoilt()) return std::nullopt;
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    parser.add(QByteArray(buffer, qsizetype(got)));
  }
}

} // namespace

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--guasto="))) {
    fail(arguments.takeFirst().mid(9));
  }
  if (arguments.size() != 1) {
    std::fputs("uso: importazione-lettore FILE\n", stderr);
    return 2;
  }
  FrameWriter out;
  const OpenedSource opened = openImportSource(arguments.first());
  if (!opened.source) {
    out.send(FrameKind::Failure, {opened.failure});
    return out.flush() ? 0 : 1;
  }
  out.send(FrameKind::Tables, opened.source->tables());
  out.send(FrameKind::End, {});
  if (!out.flush()) return 1;
  FrameParser requests(qint64(1) << 20);
  while (std::optional<Frame> request = nextRequest(requests)) {
    if (request->kind != FrameKind::Request || request->texts.isEmpty()) return 2;
    if (request->texts.size() > 1) fail(request->texts.at(1));
    const QString failure = opened.source->streamTable(
        request->texts.first(),
        {[&](const QStringList& fields) { out.send(FrameKind::Fields, fields); },
         [&](QStringList&& row) { out.send(FrameKind::Row, row); },
         [&](int column) { out.send(FrameKind::UnreadableDate, {QString::number(column)}); }});
    out.send(failure.isEmpty() ? FrameKind::End : FrameKind::Failure,
             failure.isEmpty() ? QStringList{} : QStringList{failure});
    if (!out.flush()) return 1;
  }
  return 0;
}
