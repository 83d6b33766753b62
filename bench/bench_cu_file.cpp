// The certification's telematic file and its printout at full size: composing and checking a
// file of 10,000 certifications (target under 0.5 s), and composing the model pages of a file of
// 1,000 certifications with their pictures painted once (target under 2 s). Run through
// scripts/bench; ZENFO_BENCH_SMOKE runs the smallest sizes.
#include "common/ui/report/model_page_printer.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/report/ruled_page_painter.h"
#include "cu/cu_file.h"
#include "cu/cu_file_check.h"
#include "cu/cu_page_pictures.h"
#include "cu/cu_print.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>

namespace {

using namespace zenfo;

// Only the presence of the variable counts, so ZENFO_BENCH_SMOKE=0 also selects the small sizes.
// It is read as the benchmarks are registered, before main runs.
bool smoke() { return std::getenv("ZENFO_BENCH_SMOKE") != nullptr; }

// The rows are copies of a single one, so only their number varies. The amounts agree: 246,91 is
// 20% of 1234,56, which is written once with a thousands separator and once without.
CuFileInput input(int rows) {
  CuFileInput in;
  in.cover.fiscalCode = QStringLiteral("00743110157");
  in.cover.name = QStringLiteral("Officina Meccanica Bianchi e Figli S.r.l.");
  in.cover.city = QStringLiteral("Milano");
  in.cover.address = QStringLiteral("Via Giuseppe Garibaldi 112/B");
  in.cover.certificationDate = QStringLiteral("28/02/2016");
  CuPayeeRow row;
  row.cell(0) = QStringLiteral("BNCGVN70A01H501H");
  row.cell(1) = QStringLiteral("VERDI DE LA CRUZ MONTENEGRO");
  row.cell(2) = QStringLiteral("LUIGIA");
  row.cell(4) = QStringLiteral("05/03/1970");
  row.cell(20) = QStringLiteral("A ");
  row.cell(21) = QStringLiteral("2015");
  row.cell(23) = QStringLiteral("1.234,56");
  row.cell(27) = QStringLiteral("1234,56");
  row.cell(28) = QStringLiteral("246,91");
  in.rows = QList<CuPayeeRow>(rows, row);
  return in;
}

// Checking the input, composing and validating are timed together; building the input is not.
// Findings end the benchmark in error, so a faulty file yields no figure.
void BM_ComposeAndCheckFile(benchmark::State& state) {
  const CuFileInput in = input(int(state.range(0)));
  for (auto _ : state) {
    const Outcome checked = checkCuFileInput(CuEditionId::Cu2016, in);
    const QByteArray bytes = composeCuFile(CuEditionId::Cu2016, in).value();
    const QList<CuFileFinding> findings = validateCuFile(CuEditionId::Cu2016, bytes);
    if (!checked.done() || !findings.isEmpty()) state.SkipWithError("the file is not sound");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ComposeAndCheckFile)->Arg(smoke() ? 100 : 10000)->Unit(benchmark::kMillisecond);

// The telematic file is composed once, before the timing, and each round lays out its bytes with a
// new printer.
void BM_ComposeModelPages(benchmark::State& state) {
  const QByteArray bytes = composeCuFile(CuEditionId::Cu2016, input(int(state.range(0)))).value();
  for (auto _ : state) {
    const CuPrintComposition run = composeCuPrint(CuEditionId::Cu2016, CuModel::Ordinary, bytes, QStringLiteral("b.cur"));
    ReportPrinter printer;
    printer.StartReport(false, ReportSetup::modelPage());
    placeModelPages(printer, run.pages, [](const QString& id) { return ruledPagePicture(cuRuledPageById(id)); });
    const auto document = printer.finishDocument();
    // One page plus two per certification makes 2,001 for 1,000. Copies of one image share a
    // cacheKey, so equal keys two pages apart show a picture painted once and reused. Index 3
    // needs at least two certifications, and the count is tested first.
    if (document->pageCount() != 1 + 2 * state.range(0) ||
        document->pages[1].pictures.at(0).image.cacheKey() != document->pages[3].pictures.at(0).image.cacheKey())
      state.SkipWithError("pages or pictures not as expected");
  }
}
BENCHMARK(BM_ComposeModelPages)->Arg(smoke() ? 10 : 1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // QGuiApplication reads the platform when it is built, so this must come first. A caller's value
  // is kept; an empty one counts as unset.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
