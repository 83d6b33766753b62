// A journal only a hand makes, beside the data file it claims to be the past of: about 1 MB of
// two hundred sections of one record each, every seal failing and every copy under another
// page's number, its header counting the pages of a tail of 4 GiB the file system keeps as a hole.
// Opening the file (refused), the check of its pages and the rebuild each cost a small multiple of
// reading the journal and the file's pages; beside them the bare reading of the journal. And the
// check every process makes at its first use of the engine, that SQLite writes its journals as
// the seals rely on. And whatever may be planted in a map's or a journal's place, each answered
// with a status.
#include "bench_support.h"

#include "isam/disk_headers.h"
#include "isam/file_check.h"
#include "isam/internal.h"
#include "isam/isam.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/stat.h>

namespace {

using namespace zenfo;

constexpr uint32_t kPageBytes = 4096, kSectorBytes = 512, kNonce = 0x1234;
const uint64_t kHole = uint64_t(4) << 30;

std::string bigEndianBytes(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string fileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The journal: each section's one record a copy of a page of the file under the next page's
// number, summed as SQLite sums its records, the seal whatever it is.
std::string handMadeJournal(const std::string& data, int sections, uint32_t pagesBefore) {
  const auto pages = uint32_t(data.size() / kPageBytes);
  std::string journal;
  for (int i = 0; i < sections; ++i) {
    std::string header = std::string(reinterpret_cast<const char*>(isam::detail::kJournalMagic), 8) + bigEndianBytes(1) +
                         bigEndianBytes(kNonce) + bigEndianBytes(pagesBefore) + bigEndianBytes(kSectorBytes) +
                         bigEndianBytes(kPageBytes) + bigEndianBytes(0x5eed0000u + uint32_t(i));
    header.resize(kSectorBytes, '\0');
    const uint32_t of = 2 + uint32_t(i) % (pages - 2);
    const std::string page = data.substr(size_t(of - 1) * kPageBytes, kPageBytes);
    uint32_t sum = kNonce;
    for (int k = int(kPageBytes) - 200; k > 0; k -= 200) sum += uint8_t(page[size_t(k)]);
    journal += header + bigEndianBytes(of + 1) + page + bigEndianBytes(sum);
    journal.resize((journal.size() + kSectorBytes - 1) / kSectorBytes * kSectorBytes, '\0');
  }
  return journal;
}

// The file and its journal, laid out once and kept aside; put() lays them out again in place
// before each run (a rebuild replaces the file).
struct HandMade {
  std::string folder, path, keptData, keptJournal;
  uint64_t journalBytes = 0;
  bool ready = false;

  HandMade() {
    folder = bench::scratchFolder("hot-journal");
    path = folder + "/2024bjcr";
    const int records = bench::sized(3000, 300);
    if (VmxCreate(path, 8, 0, 0, 0, "x6$,x10$,$,#").code() != 0) return;
    int32_t h;
    if (VmxOpen(path, 0, 3, h, "").code() != 0) return;
    if (isam::beginTransaction(h).code() != 0) return;
    for (int i = 1; i <= records; ++i) {
      char key[9];
      std::snprintf(key, sizeof key, "%08d", i);
      bench::mustWrite(VmxPut(h, key,
                              {"P" + std::to_string(i % 53), "2024" + std::to_string(1000 + i % 365),
                               "Pagamento fattura n. " + std::to_string(i), i * 0.5},
                              1).code());
    }
    bench::mustWrite(isam::commitTransaction(h).code());
    bench::mustDo(VmxClose(h).code(), "a close");
    const std::string data = fileBytes(path + ".ISD");
    const std::string journal =
        handMadeJournal(data, bench::sized(200, 20), uint32_t((data.size() + kHole) / kPageBytes));
    journalBytes = journal.size();
    keptData = folder + "/kept.ISD";
    keptJournal = folder + "/kept.ISF";
    std::ofstream(keptData, std::ios::binary) << data;
    std::ofstream(keptJournal, std::ios::binary) << journal;
    ready = true;
  }

  void put() const {
    std::filesystem::copy_file(keptData, path + ".ISD", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(path + ".ISD", std::filesystem::file_size(keptData) + kHole);
    std::filesystem::copy_file(keptJournal, path + ".ISF", std::filesystem::copy_options::overwrite_existing);
  }
};

const HandMade& handMade() {
  static const HandMade made;
  return made;
}

void HotJournal_ReadJournal(benchmark::State& state) {
  const HandMade& made = handMade();
  made.put();
  for (auto _ : state) benchmark::DoNotOptimize(fileBytes(made.path + ".ISF").size());
  state.counters["journal_KB"] = double(made.journalBytes) / 1024.0;
}
BENCHMARK(HotJournal_ReadJournal)->Unit(benchmark::kMillisecond);

void HotJournal_Open(benchmark::State& state) {
  const HandMade& made = handMade();
  if (!made.ready) {
    state.SkipWithError("the file could not be laid out");
    return;
  }
  made.put();
  for (auto _ : state) {
    int32_t h;
    const int16_t opened = VmxOpen(made.path, 0, 3, h, "").code();
    if (opened == 0) bench::mustDo(VmxClose(h).code(), "a close");
    if (opened != isam::Corrupt) state.SkipWithError("the journal was not refused");
  }
}
BENCHMARK(HotJournal_Open)->Unit(benchmark::kMillisecond);

void HotJournal_Check(benchmark::State& state) {
  const HandMade& made = handMade();
  made.put();
  for (auto _ : state) {
    std::vector<uint32_t> failing;
    if (isam::pagesFailingChecksum(made.path + ".ISD", failing) != 0 || failing.empty())
      state.SkipWithError("the check named nothing");
  }
}
BENCHMARK(HotJournal_Check)->Unit(benchmark::kMillisecond);

void HotJournal_Rebuild(benchmark::State& state) {
  const HandMade& made = handMade();
  for (auto _ : state) {
    state.PauseTiming();
    made.put();
    state.ResumeTiming();
    std::string message;
    int32_t zero = 0, records = 0, indexes = 0;
    const int16_t rebuilt = VTRebuild(made.path + ".isd", message, zero, records, indexes).code();
    if (rebuilt != 0 && rebuilt != isam::Corrupt) state.SkipWithError("the rebuild failed");
  }
}
BENCHMARK(HotJournal_Rebuild)->Unit(benchmark::kMillisecond);

// Whatever lies where a map or a journal should (a FIFO nobody writes, a link to an endless
// device, a folder, a sparse tail of 5 GiB) answers the opening, the reading tools' opening and
// the rebuild with a status: all of them, over every kind, within a second.
void Planted_EveryKindAnswered(benchmark::State& state) {
  const HandMade& made = handMade();
  if (!made.ready) {
    state.SkipWithError("the file could not be laid out");
    return;
  }
  namespace fs = std::filesystem;
  const std::string map = made.path + ".ISM", journal = made.path + ".ISF";
  const std::string keptMap = made.folder + "/kept.ISM";
  fs::copy_file(map, keptMap, fs::copy_options::overwrite_existing);
  const auto sparse = [](const std::string& file, const char* start) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << start;
    fs::resize_file(file, uintmax_t(5) << 30);
  };
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> kinds = {
      {map, [&](const std::string& f) { sparse(f, "x8$,$\n"); }},
      {map, [](const std::string& f) { fs::create_symlink("/dev/zero", f); }},
      {map, [](const std::string& f) { ::mkfifo(f.c_str(), 0666); }},
      {journal, [&](const std::string& f) { sparse(f, "x"); }},
      {journal, [](const std::string& f) { fs::create_symlink("/dev/zero", f); }},
      {journal, [](const std::string& f) { ::mkfifo(f.c_str(), 0666); }},
      {journal, [](const std::string& f) { fs::create_directory(f); }},
  };
  for (auto _ : state) {
    for (const auto& [planted, plant] : kinds) {
      state.PauseTiming();
      made.put();
      fs::copy_file(keptMap, map, fs::copy_options::overwrite_existing);
      fs::remove_all(planted);
      plant(planted);
      state.ResumeTiming();
      int32_t h = 0, zero = 0, records = 0, indexes = 0;
      std::string message;
      const int16_t opened = VmxOpen(made.path, 0, 3, h, "").code();
      const int16_t closed = opened == 0 ? VmxClose(h).code() : int16_t(0);
      const isam::Status read = isam::openForReading(made.path, h);
      const int16_t readClosed = read == 0 ? VmxClose(h).code() : int16_t(0);
      const int16_t rebuilt = VTRebuild(made.path + ".isd", message, zero, records, indexes).code();
      benchmark::DoNotOptimize(opened + closed + read.code() + readClosed + rebuilt);
      state.PauseTiming();
      fs::remove_all(planted);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(Planted_EveryKindAnswered)->Unit(benchmark::kMillisecond);

void HotJournal_StartCheck(benchmark::State& state) {
  for (auto _ : state) {
    isam::detail::checkJournalWriting();
    if (!isam::detail::journalsAreSealed()) state.SkipWithError("SQLite was not seen writing journals as relied on");
  }
}
BENCHMARK(HotJournal_StartCheck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
