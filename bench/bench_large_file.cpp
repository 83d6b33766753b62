// A data file past SQLite's lock byte at 1 GiB, made by the engine's own puts (a year's notes of
// the longest records): the check of its pages, the check a restore makes of it as it arrives and
// the index rebuild and the copy a backup takes of it each read it whole, and each must find it whole (a run that finds anything
// else fails). A smoke run moves the lock byte near the file's start instead, so that a small
// file grows past it.
#include "bench_support.h"

#include "isam/arriving_data_file.h"
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam/isam.h"
#include "isam/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace zenfo;

const std::string kTemplate = "x8$,$";

struct LargeFile {
  std::string path;
  bool ready = false;

  LargeFile() {
    if (bench::smokeRun()) isam::detail::setLockByteOffset(64 << 10);
    path = bench::scratchFolder("large-file") + "/2024blno";
    // Records of the longest text a put takes, as many as pass the lock byte by a tenth.
    const size_t text = bench::sized(isam::kLongestRecord - 64, size_t(3000));
    const uint64_t past = uint64_t(isam::detail::lockBytePage(4096)) * 4096 * 11 / 10;
    const int records = int(past / text) + 1;
    if (VmxCreate(path, 8, 0, 0, 0, kTemplate).code() != 0) return;
    int32_t h = 0;
    if (VmxOpen(path, 0, 3, h, "").code() != 0) return;
    for (int i = 0; i < records; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "%08d", i);
      bench::mustWrite(VmxPut(h, key, {"Nota " + std::to_string(i), std::string(text, char('a' + i % 26))}, 1).code());
    }
    ready = VmxClose(h).code() == 0;
  }
};

LargeFile& largeFile() {
  static LargeFile file;
  return file;
}

void BM_LargeFile_PageSums(benchmark::State& state) {
  if (!largeFile().ready) return state.SkipWithError("the file could not be made");
  for (auto _ : state) {
    std::vector<uint32_t> failing;
    if (isam::pagesFailingChecksum(largeFile().path, failing) != 0 || !failing.empty())
      return state.SkipWithError("a page of the engine's own file called damaged");
  }
}
BENCHMARK(BM_LargeFile_PageSums)->Unit(benchmark::kMillisecond);

void BM_LargeFile_ArrivalCheck(benchmark::State& state) {
  if (!largeFile().ready) return state.SkipWithError("the file could not be made");
  const std::string isd = largeFile().path + ".ISD";
  for (auto _ : state) {
    const int fd = ::open(isd.c_str(), O_RDONLY | O_CLOEXEC);
    const off_t size = fd >= 0 ? ::lseek(fd, 0, SEEK_END) : -1;
    isam::ArrivingDataFile judged(uint64_t(size), {isam::FileLayout{kTemplate, 8}});
    std::vector<char> buffer(size_t(1) << 20);
    bool taken = fd >= 0;
    for (off_t at = 0; taken && at < size;) {
      const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
      taken = n > 0 && judged.take(buffer.data(), size_t(n));
      at += n > 0 ? n : 0;
    }
    if (fd >= 0) ::close(fd);
    if (!taken || !judged.whole()) return state.SkipWithError("the engine's own file refused as it arrives");
  }
}
BENCHMARK(BM_LargeFile_ArrivalCheck)->Unit(benchmark::kMillisecond);

void BM_LargeFile_Rebuild(benchmark::State& state) {
  if (!largeFile().ready) return state.SkipWithError("the file could not be made");
  for (auto _ : state) {
    std::string message;
    int32_t records = 0, indexes = 0;
    isam::RebuildFindings found;
    if (VTRebuild(largeFile().path + ".isd", message, records, indexes, found).code() != 0 || message != "-EOF-," ||
        found.damagedPages)
      return state.SkipWithError(("the rebuild of the engine's own file: " + message).c_str());
  }
}
BENCHMARK(BM_LargeFile_Rebuild)->Unit(benchmark::kMillisecond);

bool sameBytes(const std::string& a, const std::string& b) {
  std::FILE* x = std::fopen(a.c_str(), "rb");
  std::FILE* y = std::fopen(b.c_str(), "rb");
  bool same = x && y;
  std::vector<char> p(size_t(1) << 20), q(p.size());
  while (same) {
    const size_t n = std::fread(p.data(), 1, p.size(), x), m = std::fread(q.data(), 1, q.size(), y);
    same = n == m && std::equal(p.begin(), p.begin() + ptrdiff_t(n), q.begin());
    if (n < p.size()) break;
  }
  if (x) std::fclose(x);
  if (y) std::fclose(y);
  return same;
}

// The copy a backup takes, through the engine's checked reads, comes out the file byte for byte.
void BM_LargeFile_BackupCopy(benchmark::State& state) {
  if (!largeFile().ready) return state.SkipWithError("the file could not be made");
  const std::string copy = largeFile().path + "-copia.ISD";
  for (auto _ : state) {
    std::remove(copy.c_str());
    int32_t h = 0;
    std::size_t failed = 0;
    const bool opened = VmxOpen(largeFile().path, 0, 3, h, "").code() == 0;
    const isam::Status copied = opened ? isam::copyAsOneState({{h, copy}}, failed) : int16_t(-1);
    if (opened && VmxClose(h).code() != 0) return state.SkipWithError("the file would not close");
    if (copied != 0) return state.SkipWithError(("the backup's copy answered " + std::to_string(copied.code())).c_str());
    state.PauseTiming();
    const bool same = sameBytes(largeFile().path + ".ISD", copy);
    state.ResumeTiming();
    if (!same) return state.SkipWithError("the copy is not the file");
  }
  std::remove(copy.c_str());
}
BENCHMARK(BM_LargeFile_BackupCopy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
