// importazione-lettore: reads an import source for the import tool, in a process of its own, so
// that a damaged file that makes the reading libraries run away or crash takes only this process
// down. The tool starts it with its limits set, usually before the operator has picked a file,
// talks to it over its standard input and reads the frames it writes to its standard output
// (source_frames.h):
//
//   importazione-lettore         gets ready for a file and says so (Ready); then takes the file to
//                                read from an Open frame, lists its tables or sheets, and reads
//                                each one the tool asks for, row by row, until its input ends
//
// A second text of the Open frame ("memoria", "memoria-c", "blocco" or "crash") makes it fail the
// way a damaged file makes the libraries fail, as a second text of a request does for that table;
// the tool passes them only under its tests.
#include "Importazione/import_source.h"
#include "Importazione/source_frames.h"

#include <QString>

#include <glib.h>
#include <iconv.h>
#include <link.h>
#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

// Every allocation of the process, its libraries' included, goes through these, which the C
// library's own allocator serves; each notes a refusal. The reader meets its memory limit as a
// refused allocation, and what the library that asked does next (glib ends the process, C code
// reads the null pointer it got, another gives up) says nothing reliable of why: errno is gone by
// then, glib's message among what changes it.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
}

namespace {

using namespace zenfo;

// Set once an allocation of the reading was refused; read in the crash handler.
std::atomic<bool> allocationRefused{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void* noted(void* block, bool asked) {
  if (block == nullptr && asked) allocationRefused.store(true, std::memory_order_relaxed);
  return block;
}

} // namespace

extern "C" void* malloc(size_t size) noexcept { return noted(__libc_malloc(size), size > 0); }
extern "C" void* calloc(size_t count, size_t size) noexcept { return noted(__libc_calloc(count, size), count > 0 && size > 0); }
extern "C" void* realloc(void* block, size_t size) noexcept { return noted(__libc_realloc(block, size), size > 0); }

namespace {

// Sends the frames a piece at a time, so the tool takes the rows in while the rest is read; pieces
// well under the pipe's 64 KB keep the two at work together even on a table of a few hundred rows.
class FrameWriter {
 public:
  ~FrameWriter() { flush(); }
  void send(FrameKind kind, const QStringList& texts) {
    appendFrame(buffer_, kind, texts);
    if (buffer_.size() >= 16 * 1024) flush();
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

// Takes and touches memory until the limit stops it: through operator new, or (`asC`) through
// glib's allocator, which ends the process when it is refused, as the Access library's reading
// does. Past twice the limit (no limit at work) it goes on as if nothing had happened, and the
// caller sees an answer it should never have got.
void runAwayWithMemory(bool asC) {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  const size_t bound = limit.rlim_cur == RLIM_INFINITY ? size_t(512) << 20 : size_t(limit.rlim_cur) * 2;
  std::vector<char*> blocks;
  constexpr size_t Block = size_t(16) << 20;
  for (size_t taken = 0; taken < bound; taken += Block) {
    char* block = asC ? static_cast<char*>(g_malloc(Block)) : new char[Block];
    std::memset(block, 1, Block);
    blocks.push_back(block);
  }
  for (char* block : blocks) asC ? g_free(block) : delete[] block;
}

void fail(const QString& fault) {
  if (fault == QLatin1String("memoria") || fault == QLatin1String("memoria-c")) {
    runAwayWithMemory(fault == QLatin1String("memoria-c"));
  } else if (fault == QLatin1String("blocco")) {
    for (;;) pause();
  } else if (fault == QLatin1String("crash")) {
    std::raise(SIGSEGV);
  }
}

// A crash after an allocation of the reading was refused (glib ends the process on one, C code
// reads the null pointer it got instead) is the memory limit at work. Any other crash stays one.
void onCrash(int signal) {
  if (allocationRefused.load(std::memory_order_relaxed)) _exit(ReaderOutOfMemoryExit);
  std::raise(signal);
}

// Whichever way the reading meets its memory limit (operator new, a std::bad_alloc thrown to the
// top, a library's crash or failure on it), the reader ends with ReaderOutOfMemoryExit.
void endOnMemoryLimit() {
  std::set_new_handler([] { _exit(ReaderOutOfMemoryExit); });
  std::set_terminate([] {
    try {
      if (const std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      _exit(ReaderOutOfMemoryExit);
    } catch (...) {
    }
    std::abort();
  });
  struct sigaction action {};
  action.sa_handler = onCrash;
  action.sa_flags = SA_RESETHAND | SA_NODEFER; // the signal raised again takes its default course
  for (const int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGTRAP, SIGILL, SIGFPE}) sigaction(signal, &action, nullptr);
}

// The reader is started before the operator picks a file, and gets ready now, while nobody
// waits, what a fresh process otherwise does on its first file: it stops at every page of heap
// and of program code it touches for the first time, and the Access library loads its character
// converters on opening an archive. Together these cost as much as reading a table.

// Takes the heap now and keeps it once freed: blocks up to a few megabytes come from it and
// nothing is given back to the system.
void prepareHeap() {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  constexpr size_t Most = size_t(32) << 20;
  const size_t size = limit.rlim_cur == RLIM_INFINITY ? Most : std::min(Most, size_t(limit.rlim_cur) / 8);
  mallopt(M_MMAP_THRESHOLD, int(size));
  mallopt(M_TRIM_THRESHOLD, int(size) * 2);
  constexpr size_t Block = size_t(64) << 10;
  std::vector<char*> blocks;
  blocks.reserve(size / Block);
  for (size_t taken = 0; taken + Block <= size; taken += Block) {
    auto* block = static_cast<volatile char*>(std::malloc(Block));
    if (block == nullptr) break;
    for (size_t at = 0; at < Block; at += 4096) block[at] = 0;
    blocks.push_back(const_cast<char*>(block));
  }
  for (char* block : blocks) std::free(block);
}

// Brings in the code of the program and of its libraries, a page at a time (the pages are the
// system's shared copy, the tool's own among them).
void prepareCode() {
  dl_iterate_phdr(
      [](dl_phdr_info* object, size_t, void*) {
        for (int i = 0; i < object->dlpi_phnum; ++i) {
          const auto& segment = object->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
          const auto* start = reinterpret_cast<const volatile char*>(object->dlpi_addr + segment.p_vaddr);
          for (std::size_t at = 0; at < segment.p_memsz; at += 4096) (void)start[at];
        }
        return 0;
      },
      nullptr);
}

// The converters between UTF-8 and what Access archives hold (UCS-2 from Access 2000 on, the
// Windows code page before), held open so the C library keeps them loaded.
void prepareConverters() {
  for (const char* stored : {"UCS-2LE", "CP1252"}) {
    iconv_open(stored, "UTF-8");
    iconv_open("UTF-8", stored);
  }
}

// The next request on the standard input; nothing once that input ends or breaks.
[[nodiscard]] std::optional<Frame> nextRequest(FrameParser& parser) {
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
  if (argc != 1) {
    std::fputs("uso: importazione-lettore (il file arriva dallo standard input)\n", stderr);
    return 2;
  }
  // A reader handed its file at once, as none was waiting, has no time to get ready in.
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) == 0) {
    prepareHeap();
    prepareCode();
    prepareConverters();
  }
  endOnMemoryLimit();
  FrameWriter out;
  out.send(FrameKind::Ready, {});
  if (!out.flush()) return 1;
  FrameParser requests(qint64(1) << 20);
  const std::optional<Frame> file = nextRequest(requests);
  if (!file) return 0;  // the tool closed without picking a file
  if (file->kind != FrameKind::Open || file->texts.isEmpty() || file->texts.size() > 2) return 2;
  // What getting ready took is no part of the reading.
  allocationRefused = false;
  if (file->texts.size() > 1) fail(file->texts.at(1));
  const OpenedSource opened = openImportSource(file->texts.first());
  // A library that gave up once an allocation was refused (the workbook's does) met the limit.
  if (!opened.source && allocationRefused) _exit(ReaderOutOfMemoryExit);
  if (!opened.source) {
    out.send(FrameKind::Failure, {opened.failure});
    return out.flush() ? 0 : 1;
  }
  out.send(FrameKind::Tables, opened.source->tables());
  out.send(FrameKind::End, {});
  if (!out.flush()) return 1;
  while (std::optional<Frame> request = nextRequest(requests)) {
    if (request->kind != FrameKind::Request || request->texts.isEmpty()) return 2;
    if (request->texts.size() > 1) fail(request->texts.at(1));
    QStringList numberColumns;
    const QString failure = opened.source->streamTable(
        request->texts.first(),
        {[&](const QStringList& fields) { out.send(FrameKind::Fields, fields); },
         [&](QStringList&& row) {
           if (!numberColumns.isEmpty()) out.send(FrameKind::NumberCells, std::exchange(numberColumns, {}));
           out.send(FrameKind::Row, row);
         },
         [&](int column) { out.send(FrameKind::UnreadableDate, {QString::number(column)}); },
         [&](int column) { numberColumns << QString::number(column); }});
    if (!failure.isEmpty() && allocationRefused) _exit(ReaderOutOfMemoryExit);
    out.send(failure.isEmpty() ? FrameKind::End : FrameKind::Failure,
             failure.isEmpty() ? QStringList{} : QStringList{failure});
    if (!out.flush()) return 1;
  }
  return 0;
}
