// Finding one document's due dates, as every revision window does when it opens: a party with
// 10,000 due dates in a book of 100,000. Run through scripts/bench (target: under 5 ms).
#include "bench_support.h"
#include "common/data_file_images.h"
#include "common/due_date_generation.h"
#include "common/file_set.h"
#include "common/globals.h"
#include "common/working_context.h"
#include "common/records/data_files.h"
#include "common/records/table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using namespace zenfo;

const int kRecords = zenfo::bench::sized<int>(100000, 300);
constexpr int kParties = 10;
constexpr int kPerDocument = 3;

QString partyKey(int i) { return QStringLiteral("%1").arg(50 + i % kParties, 5, 10, QLatin1Char('0')); }
QString documentNumber(int i) { return QStringLiteral("%1").arg(i / (kParties * kPerDocument), 5, 10, QLatin1Char('0')); }

// Company AB's 2016 "sd", filled once for the whole run.
void fillBook() {
  static const bool filled = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("zenfo-bench-due-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    workingContext().setDataPath(QString::fromStdString(dir.string()) + u'/');
    zenfo::bench::mustSwitch(workingContext().switchTo(QStringLiteral("AB"), QStringLiteral("2016"), CompanyReadRecord));
    const DataFileInfo& info = *findDataFile("sd");
    zenfo::bench::mustDo(datafiles::create(info, dataFileName("sd")), "a create");
    int32_t handle = 0;
    zenfo::bench::mustDo(datafiles::open(dataFileName("sd"), handle), "an open");
    const Table<DueDateRecord> dues(info, handle);
    zenfo::bench::mustDo(isam::beginTransaction(handle).code(), "a transaction's begin");
    for (int i = 0; i < kRecords; ++i) {
      DueDateRecord due;
      due.InvoiceNumber = documentNumber(i);
      due.InvoiceDate = QStringLiteral("20160115");
      due.PartyKey = partyKey(i);
      due.DueAmount = 100;
      due.DueDate = QStringLiteral("201602%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
      due.PartyDueKey = due.PartyKey + due.DueDate;
      due.PaymentKind = QStringLiteral("rb");
      char key[16];
      std::snprintf(key, sizeof key, "%08d", i + 1);
      zenfo::bench::mustWrite(dues.put(key, due, isam::InsertOnly));
    }
    zenfo::bench::mustDo(isam::commitTransaction(handle).code(), "a commit");
    zenfo::bench::mustDo(datafiles::close(handle), "a close");
    std::atexit([] { std::filesystem::remove_all(DataPath.toStdString()); });
    return true;
  }();
  (void)filled;
}

// The engine's own range scan over the same party on a file kept open: what any search for a
// document's due dates cost while it read the whole party.
void EngineScanOfOneParty(benchmark::State& state) {
  fillBook();
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName("sd"), handle), "an open");
  isam::ScanRange range;
  range.index = Table<DueDateRecord>::on<&DueDateRecord::PartyKey>.number();
  range.from = range.to = partyKey(1).toStdString();
  for (auto _ : state) {
    int records = 0;
    if (isam::scan(handle, range, [&](const std::string&, const isam::Record&) { return ++records > 0; }).code() != 0)
      state.SkipWithError("scan failed");
    benchmark::DoNotOptimize(records);
  }
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
}
BENCHMARK(EngineScanOfOneParty)->Unit(benchmark::kMillisecond);

// The same scan matching the document's number and date on the stored bytes, before the engine
// has its own index for them (held back by the open transaction): what a book costs that the
// engine could not index, a full disk say.
std::vector<isam::FieldMatch> documentMatch(int i) {
  return {{1, documentNumber(i).toStdString()}, {2, "20160115"}};
}

void EngineFilteredScanOfOneParty(benchmark::State& state) {
  fillBook();
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName("sd"), handle), "an open");
  zenfo::bench::mustDo(isam::beginTransaction(handle).code(), "a transaction's begin");
  isam::ScanRange range;
  range.index = Table<DueDateRecord>::on<&DueDateRecord::PartyKey>.number();
  range.from = range.to = partyKey(1).toStdString();
  for (auto _ : state) {
    int records = 0;
    const int16_t status =
        isam::scan(handle, range, documentMatch(1), [&](const std::string&, const isam::Record&) { return ++records > 0; }).code();
    if (status != 0 || records != kPerDocument) state.SkipWithError("wrong due dates found");
  }
  zenfo::bench::mustDo(isam::rollbackTransaction(handle).code(), "a rollback");
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
}
BENCHMARK(EngineFilteredScanOfOneParty)->Unit(benchmark::kMillisecond);

// Before: the party's due dates read whole and the document's picked out of them, on the book
// opened for the search as documentDueDates opens it.
void DocumentDueDates_ReadingTheParty(benchmark::State& state) {
  fillBook();
  int document = 0;
  for (auto _ : state) {
    const int i = (document++ * kParties * kPerDocument) % kRecords;
    int32_t handle = 0;
    zenfo::bench::mustDo(datafiles::open(dataFileName("sd"), handle), "an open");
    const Table<DueDateRecord> dues("sd", handle);
    std::vector<DueDateRecord> found;
    if (dues.scan(Table<DueDateRecord>::on<&DueDateRecord::PartyKey>, KeyText(partyKey(i)), KeyText(partyKey(i)),
              Direction::Forward, [&](const Read<DueDateRecord>& read) {
                if (read.record().InvoiceNumber == documentNumber(i) && read.record().InvoiceDate == "20160115")
                  found.push_back(read.record());
                return true;
              }) != 0)
      state.SkipWithError("read failed");
    zenfo::bench::mustDo(datafiles::close(handle), "a close");
    if (found.size() != std::size_t(kPerDocument)) state.SkipWithError("wrong due dates found");
  }
}
BENCHMARK(DocumentDueDates_ReadingTheParty)->Unit(benchmark::kMillisecond);

// After: as every revision window does it, through the engine's own index. The book's first
// such search makes the index, once for the file's life: that one is left out of the figure.
void DocumentDueDates_OneOfTenThousand(benchmark::State& state) {
  fillBook();
  documentDueDates(DueBook::Customers, partyKey(0), documentNumber(0), QStringLiteral("20160115"));
  int document = 0;
  for (auto _ : state) {
    const int i = (document++ * kParties * kPerDocument) % kRecords;
    const DocumentDueDates found = documentDueDates(DueBook::Customers, partyKey(i), documentNumber(i), QStringLiteral("20160115"));
    if (found.dueDates.size() != std::size_t(kPerDocument)) state.SkipWithError("wrong due dates found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(DocumentDueDates_OneOfTenThousand)->Unit(benchmark::kMillisecond);

// The engine's matched scan alone, on a file kept open.
void EngineMatchedScanOfOneParty(benchmark::State& state) {
  fillBook();
  int32_t handle = 0;
  zenfo::bench::mustDo(datafiles::open(dataFileName("sd"), handle), "an open");
  isam::ScanRange range;
  range.index = Table<DueDateRecord>::on<&DueDateRecord::PartyKey>.number();
  range.from = range.to = partyKey(1).toStdString();
  for (auto _ : state) {
    int records = 0;
    const int16_t status =
        isam::scan(handle, range, documentMatch(1), [&](const std::string&, const isam::Record&) { return ++records > 0; }).code();
    if (status != 0 || records != kPerDocument) state.SkipWithError("wrong due dates found");
  }
  zenfo::bench::mustDo(datafiles::close(handle), "a close");
}
BENCHMARK(EngineMatchedScanOfOneParty)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
