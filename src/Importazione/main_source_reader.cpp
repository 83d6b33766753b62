// importazione-lettore: reads an import source for the import tool, in a process of its own, so
// that a damaged file that makes the reading libraries run away or crash takes only this process
// down. The tool starts it with its limits set and reads the frames it writes to its standard
// output (source_frames.h).
//
//   importazione-lettore tabelle FILE          the tables or sheets
//   importazione-lettore tabella FILE NAME     one table or sheet, row by row
//
// A first argument "--guasto=memoria|blocco|crash" makes it fail the way a damaged file makes the
// libraries fail; the tool passes it only under its tests.
#include "Importazione/import_source.h"
#include "Importazione/source_frames.h"

#include <QString>

#include <sys/resource.h>

#include <csignal>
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

} // namespace

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--guasto="))) {
    fail(arguments.takeFirst().mid(9));
  }
  const QString mode = arguments.value(0);
  const bool listing = mode == QLatin1String("tabelle") && arguments.size() == 2;
  const bool table = mode == QLatin1String("tabella") && arguments.size() == 3;
  if (!listing && !table) {
    std::fputs("uso: importazione-lettore tabelle FILE | tabella FILE NOME\n", stderr);
    return 2;
  }
  FrameWriter out;
  const OpenedSource opened = openImportSource(arguments.at(1));
  if (!opened.source) {
    out.send(FrameKind::Failure, {opened.failure});
  } else if (listing) {
    out.send(FrameKind::Tables, opened.source->tables());
    out.send(FrameKind::End, {});
  } else {
    const QString failure = opened.source->streamTable(
        arguments.at(2), {[&](const QStringList& fields) { out.send(FrameKind::Fields, fields); },
                          [&](QStringList&& row) { out.send(FrameKind::Row, row); }});
    out.send(failure.isEmpty() ? FrameKind::End : FrameKind::Failure,
             failure.isEmpty() ? QStringList{} : QStringList{failure});
  }
  return out.flush() ? 0 : 1;
}
