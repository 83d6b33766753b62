// The office extras against their targets: searching 20,000 stored diary days for a text that
// no day holds (target: under 0.3 s). Run through scripts/bench.
#include "common/records/data_files.h"
#include "common/records/office_records.h"
#include "common/records/table.h"
#include "office/diary.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace zenfo;

constexpr int kDays = 20000;

int32_t diaryHandle() {
  static int32_t opened = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("zenfo-bench-office-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const QString path = QString::fromStdString((dir / "gg").string());
    const DataFileInfo& info = *findDataFile("gg");
    datafiles::create(info, path);
    int32_t handle = 0;
    datafiles::open(path, handle);
    Table<AgendaRecord> diary(info, handle);
    isam::beginTransaction(handle);
    for (int i = 0; i < kDays; ++i) {
      const QString text = QStringLiteral("Giorno %1: incontro con il cliente, telefonate e fatture da registrare").arg(i);
      diary.put(diaryKey(34700 + i, QStringLiteral("amministratore")),
                AgendaRecord{{}, text, QStringLiteral("<p>") + text + QStringLiteral("</p>")}, isam::InsertOnly);
    }
    isam::commitTransaction(handle);
    return handle;
  }();
  return opened;
}

void Diary_SearchWithoutHit(benchmark::State& state) {
  const Table<AgendaRecord> diary("gg", diaryHandle());
  for (auto _ : state) {
    auto hit = searchDiary(diary, 34699, QStringLiteral("amministratore"), QStringLiteral("assente"), Direction::Forward);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(Diary_SearchWithoutHit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
