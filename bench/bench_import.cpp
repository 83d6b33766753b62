// The import tool's sources: a sheet of 50,000 rows read into rows of texts, and an Access table
// read beside mdb-export of the same table in the same run.
#include "bench_support.h"
#include "Importazione/import_source.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const int SheetRows = zenfo::bench::sized<int>(50000, 100);
const QString AccessArchive = QStringLiteral(ZENFO_SHARED_FIXTURES_DIR "/import/nwind.mdb");
const QString AccessTable = QStringLiteral("Order Details");

const QString& largeSheet() {
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.filePath("grande.xls");
    const QString script = QStringLiteral(R"(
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
)");
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, file, QString::number(SheetRows)});
    python.waitForFinished(-1);
    return file;
  }();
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

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
