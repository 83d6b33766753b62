// The import tool's sources: a sheet of 50,000 rows read into rows of texts, and the Access
// fixture's largest table beside mdb-export of the same table in the same run; each read in
// process and through the reader process the tool uses, with the ratio between the two. And the
// tool's peak memory with the largest sheet it takes on screen, beside its target.
#include "Importazione/import_source.h"
#include "Importazione/source_reader.h"
#include "bench_support.h"
#include "Importazione/ui/Form1.h"
#include "common/message.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

namespace {

const int SheetRows = zenfo::bench::sized<int>(50000, 100);
const QString AccessArchive = QStringLiteral(ZENFO_SHARED_FIXTURES_DIR "/import/nwind.mdb");
const QString AccessTable = QStringLiteral("Order Details");

// A workbook written by a python3-xlwt script that saves a sheet 'Clienti' of `rows` rows to
// sys.argv[1] (the rows in sys.argv[2]), in a folder that goes with the program.
QString writtenSheet(const QString& name, const QString& script, int rows) {
  static QTemporaryDir folder;
  const QString file = folder.filePath(name);
  QProcess python;
  python.start("/usr/bin/python3", {"-c", script, file, QString::number(rows)});
  python.waitForFinished(-1);
  return file;
}

const QString& largeSheet() {
  static const QString path = writtenSheet("grande.xls", QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Clienti')
for c, name in enumerate(['Ragione sociale', 'Indirizzo', 'Citta', 'CAP', 'Partita iva', 'Fido']):
  sheet.write(0, c, name)
for r in range(1, int(sys.argv[2]) + 1):
  sheet.write(r, 0, 'Cliente numero %d' % r)
  sheet.write(r, 1, 'Via Roma %d' % r)
  sheet.write(r, 2, 'Milano')
  sheet.write(r, 3, '%05d' % (r % 100000))
  sheet.write(r, 4, '%011d' % r)
  sheet.write(r, 5, r * 1.25)
book.save(sys.argv[1])
)"), SheetRows);
  return path;
}

void BM_ExcelSheetOf50000Rows(benchmark::State& state) {
  const QString& path = largeSheet();
  for (auto _ : state) {
    const auto opened = zenfo::openImportSource(path);
    if (!opened.source) {
      state.SkipWithError("the sheet could not be generated (python3-xlwt)");
      return;
    }
    const auto read = opened.source->readTable("Clienti");
    if (read.table.rows.size() != static_cast<size_t>(SheetRows)) state.SkipWithError("rows missing");
    benchmark::DoNotOptimize(read.table.rows.data());
  }
}
BENCHMARK(BM_ExcelSheetOf50000Rows)->Unit(benchmark::kMillisecond);

void BM_AccessTable(benchmark::State& state) {
  for (auto _ : state) {
    const auto opened = zenfo::openImportSource(AccessArchive);
    if (!opened.source) {
      state.SkipWithError("the shared fixture nwind.mdb is absent");
      return;
    }
    const auto read = opened.source->readTable(AccessTable);
    benchmark::DoNotOptimize(read.table.rows.data());
  }
}
BENCHMARK(BM_AccessTable)->Unit(benchmark::kMillisecond);

// Through the reader as the import window uses it: a reader started ahead of need is handed the
// file when it is picked; from picking the file to the table read, the used reader ended. The
// window's event loop starts the next reader once the file is read, while the operator looks at
// the screen: that, and the next reader getting ready, are left out of the time, as the pause
// before the next pick.
template <class Check>
void throughWaitingReader(benchmark::State& state, const QString& path, const QString& table, Check check) {
  zenfo::ReaderStandby standby;
  standby.start();
  for (auto _ : state) {
    state.PauseTiming();
    QCoreApplication::processEvents();
    const bool ready = standby.waitUntilReady();
    state.ResumeTiming();
    if (!ready) {
      state.SkipWithError("the reader did not start");
      return;
    }
    zenfo::SourceReader reader = standby.take();
    reader.open(path);
    const auto read = reader.readTable(table);
    if (!check(read)) {
      state.SkipWithError("the reader could not read the table");
      return;
    }
    benchmark::DoNotOptimize(read.table.rows.data());
  }
}

void BM_ExcelSheetOf50000RowsThroughReader(benchmark::State& state) {
  throughWaitingReader(state, largeSheet(), "Clienti",
                       [](const zenfo::SourceTableRead& read) { return read.table.rows.size() == size_t(SheetRows); });
}
BENCHMARK(BM_ExcelSheetOf50000RowsThroughReader)->Unit(benchmark::kMillisecond);

void BM_AccessTableThroughReader(benchmark::State& state) {
  throughWaitingReader(state, AccessArchive, AccessTable, [](const zenfo::SourceTableRead& read) { return read.ok(); });
}
BENCHMARK(BM_AccessTableThroughReader)->Unit(benchmark::kMillisecond);

// The same from a reader started when the file is picked: what starting the process costs.
void BM_AccessTableThroughReaderStartedAtThePick(benchmark::State& state) {
  for (auto _ : state) {
    zenfo::SourceReader reader;
    reader.open(AccessArchive);
    const auto read = reader.readTable(AccessTable);
    if (!read.ok()) {
      state.SkipWithError("the reader could not read the table");
      return;
    }
    benchmark::DoNotOptimize(read.table.rows.data());
  }
}
BENCHMARK(BM_AccessTableThroughReaderStartedAtThePick)->Unit(benchmark::kMillisecond);

// Choosing a table once the file is picked: the reader already holds the source open.
void BM_AccessTableFromOpenReader(benchmark::State& state) {
  zenfo::SourceReader reader;
  if (!reader.open(AccessArchive).failure.isEmpty()) {
    state.SkipWithError("the reader could not open the archive");
    return;
  }
  for (auto _ : state) {
    const auto read = reader.readTable(AccessTable);
    if (!read.ok()) state.SkipWithError("the reader could not read the table");
    benchmark::DoNotOptimize(read.table.rows.data());
  }
}
BENCHMARK(BM_AccessTableFromOpenReader)->Unit(benchmark::kMillisecond);

void BM_AccessTableByMdbExport(benchmark::State& state) {
  for (auto _ : state) {
    QProcess exporter;
    exporter.start("mdb-export", {AccessArchive, AccessTable});
    exporter.waitForFinished(-1);
    if (exporter.exitCode() != 0) {
      state.SkipWithError("mdb-export failed");
      return;
    }
    benchmark::DoNotOptimize(exporter.readAllStandardOutput().size());
  }
}
BENCHMARK(BM_AccessTableByMdbExport)->Unit(benchmark::kMillisecond);

// The operator's whole path to the 50,000 rows on screen: connecting to the sheet, choosing it,
// and the import window's grid filled with every row.
void BM_ExcelSheetOf50000RowsIntoTheGrid(benchmark::State& state) {
  const QString& path = largeSheet();
  const zenfo::MessageHandler quiet = zenfo::setMessageHandler([](const QString&, int, const QString&) { return 1; });
  zenfo::importazione::Form1 window;
  for (auto _ : state) {
    window.setText("text99", path);
    window.ConnectSource();
    auto* tables = window.control<QComboBox>("combo1");
    tables->setCurrentIndex(tables->findText("Clienti"));
    if (window.control<QTableView>("Grid1")->model()->rowCount() != SheetRows) {
      state.SkipWithError("the grid does not hold every row (python3-xlwt?)");
      break;
    }
  }
  zenfo::setMessageHandler(quiet);
}
BENCHMARK(BM_ExcelSheetOf50000RowsIntoTheGrid)->Unit(benchmark::kMillisecond);

// A sheet at the caps the tool keeps to: a million cells (40,000 rows of 25 columns, the header
// row counted) holding 30 MB of text, the most any source can put in the window.
const int FullestRows = zenfo::bench::sized<int>(40000, 40);

const QString& fullestSheet() {
  static const QString path = writtenSheet("piena.xls", QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Clienti')
for r in range(int(sys.argv[2])):
  for c in range(25):
    sheet.write(r, c, ('C%05d-%02d ' % (r, c)).ljust(30, 'x'))
book.save(sys.argv[1])
)"), FullestRows);
  return path;
}

// A figure of this process from /proc/self/status, in kB.
long ownKb(const char* figure) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long value = -1;
  const size_t length = std::strlen(figure);
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::strncmp(line, figure, length) == 0) value = std::atol(line + length);
  std::fclose(status);
  return value;
}

long fullestPeakKb = -1;

// From picking the file to the sheet in the grid, with the process's high-water mark brought down
// to what it holds before each pick.
void BM_SheetAtTheCapsIntoTheGrid(benchmark::State& state) {
  const QString& path = fullestSheet();
  const zenfo::MessageHandler quiet = zenfo::setMessageHandler([](const QString&, int, const QString&) { return 1; });
  for (auto _ : state) {
    state.PauseTiming();
    if (FILE* peak = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", peak);
      std::fclose(peak);
    }
    state.ResumeTiming();
    zenfo::importazione::Form1 window;
    window.setText("text99", path);
    window.ConnectSource();
    auto* tables = window.control<QComboBox>("combo1");
    tables->setCurrentIndex(tables->findText("Clienti"));
    if (window.control<QTableView>("Grid1")->model()->rowCount() != FullestRows - 1) {
      state.SkipWithError("the grid does not hold every row (python3-xlwt?)");
      break;
    }
    fullestPeakKb = std::max(fullestPeakKb, ownKb("VmHWM:"));
  }
  zenfo::setMessageHandler(quiet);
}
BENCHMARK(BM_SheetAtTheCapsIntoTheGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

// The Access table read again and again up to as many rows as the large sheet holds, by the
// tool's reader and by mdb-export: the two compared over the same size.
// 0, the benchmark skipped, when the fixture is absent.
int accessReadsFor50000Rows(benchmark::State& state) {
  static const int reads = [] {
    const auto opened = zenfo::openImportSource(AccessArchive);
    if (!opened.source) return 0;
    const auto once = opened.source->readTable(AccessTable).table.rows.size();
    return once == 0 ? 0 : int((SheetRows + once - 1) / once);
  }();
  if (reads == 0) state.SkipWithError("the shared fixture nwind.mdb is absent");
  return reads;
}

void BM_AccessRowsUpTo50000(benchmark::State& state) {
  const int reads = accessReadsFor50000Rows(state);
  if (reads == 0) return;
  for (auto _ : state) {
    std::size_t rows = 0;
    for (int i = 0; i < reads; ++i) {
      const auto opened = zenfo::openImportSource(AccessArchive);
      rows += opened.source->readTable(AccessTable).table.rows.size();
    }
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_AccessRowsUpTo50000)->Unit(benchmark::kMillisecond);

void BM_AccessRowsUpTo50000ByMdbExport(benchmark::State& state) {
  const int reads = accessReadsFor50000Rows(state);
  if (reads == 0) return;
  for (auto _ : state) {
    qint64 bytes = 0;
    for (int i = 0; i < reads; ++i) {
      QProcess exporter;
      exporter.start("mdb-export", {AccessArchive, AccessTable});
      exporter.waitForFinished(-1);
      if (exporter.exitCode() != 0) {
        state.SkipWithError("mdb-export failed");
        return;
      }
      bytes += exporter.readAllStandardOutput().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_AccessRowsUpTo50000ByMdbExport)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration beside the usual report, for the ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.iterations > 0) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
  // The grid is a window's: the offscreen platform serves where there is no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& [label, inProcess, throughReader] :
       {std::tuple{"sheet of 50,000 rows", "BM_ExcelSheetOf50000Rows", "BM_ExcelSheetOf50000RowsThroughReader"},
        std::tuple{"Access table", "BM_AccessTable", "BM_AccessTableThroughReader"},
        std::tuple{"Access table chosen once the file is picked", "BM_AccessTable", "BM_AccessTableFromOpenReader"}}) {
    const auto a = reporter.times.find(inProcess);
    const auto b = reporter.times.find(throughReader);
    if (a == reporter.times.end() || b == reporter.times.end()) continue;
    std::printf("%s through the reader: %.1f ms, in process %.1f ms, ratio %.2f (target <= 1.20)\n", label,
                b->second, a->second, b->second / a->second);
  }
  if (fullestPeakKb > 0)
    std::printf("the tool's peak memory with a sheet at its caps on screen: %ld MB (target < 300 MB)\n",
                fullestPeakKb / 1024);
  return 0;
}
