// Bringing a previous installation's data directory of 2,000 files and 500 MB into a fresh
// installation, beside a plain copy of the same folder in the same run. Run through scripts/bench
// (target: within 1.5 times the plain copy).
#include "bench_support.h"
#include "Aggiornamento/previous_version_copy.h"
#include "archives/installation_data.h"
#include "archives/installation_seed.h"
#include "common/file_set.h"
#include "common/records/file_table.h"
#include "common/records/new_company_files.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

using namespace zenfo;

// A smoke run cuts the load to 50 files and 2 MB.
const int kFiles = zenfo::bench::sized<int>(2000, 50);
const qint64 kBytes = zenfo::bench::sized<qint64>(500LL * 1024 * 1024, 2LL * 1024 * 1024);

// The folder is made at the first call and removed with all it holds when the program's statics
// are destroyed.
QTemporaryDir& root() {
  static QTemporaryDir dir;
  return dir;
}

// Names are joined by plain concatenation, so both paths must end in a slash. Files directly in
// `from` are copied, not its subfolders, and QFile::copy leaves a file already present in `to` as
// it is.
void copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QString& name : QDir(from).entryList(QDir::Files)) QFile::copy(from + name, to + name);
}

// The previous installation: a seeded year, then company-year files of every company code
// until there are 2,000 files holding 500 MB.
const QString& source() {
  // Run once, at the first call; later calls get the same folder back.
  static const QString folder = [] {
    const QString path = root().path() + QStringLiteral("/vecchia/");
    InstallationData data;
    QString error;
    if (!loadInstallationData(QStringLiteral(ZENFO_INSTALL_DATA_DIR), data, error) ||
        seedInstallation(path, data, 2015).failed()) {
      std::fprintf(stderr, "cannot seed the previous installation: %s\n", qPrintable(error));
      std::exit(1);
    }
    // The seeded files count toward kFiles but keep their own sizes, so the 500 MB total is
    // approximate.
    int files = int(QDir(path).entryList(QDir::Files).size());
    // At full size 524,288,000 / 2,000 gives 262,144 bytes for each added file.
    const qint64 size = kBytes / kFiles;
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run, while each file gets the next stretch of
    // the sequence.
    QRandomGenerator random(42);
    for (int code = 0; files < kFiles; ++code) {
      // Code 0 gives "BA", 25 gives "BZ" and 26 gives "CA".
      const QString company = QString(QChar(u'B' + code / 26)) + QChar(u'A' + code % 26);
      for (const FileSetEntry& entry : newCompanyFileSet()) {
        // Leaves the inner loop only; the outer condition then ends the walk over the codes.
        if (files >= kFiles) break;
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QFile file(dataFileNameFor(path, QStringLiteral("2014"), company, entry.file->prefix) + QStringLiteral(".ISD"));
        // A name already taken is neither overwritten nor counted.
        if (file.exists()) continue;
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        ++files;
      }
    }
    return path;
  }();
  return folder;
}

// A fresh installation, laid out once and copied for each run.
const QString& freshInstallation() {
  static const QString folder = [] {
    const QString path = root().path() + QStringLiteral("/nuova/");
    InstallationData data;
    QString error;
    // Without the installation's tables there is nothing to measure.
    if (!loadInstallationData(QStringLiteral(ZENFO_INSTALL_DATA_DIR), data, error))
      throw std::runtime_error(error.toStdString());
    seedInstallation(path, data, 2016);
    return path;
  }();
  return folder;
}

void PreviousVersion_Copy(benchmark::State& state) {
  // Called before the loop so that making the source stays out of the timing.
  source();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString target = root().path() + QStringLiteral("/copia%1/").arg(++run);
    // The first call also lays out the fresh installation, here while the clock is stopped.
    copyFolder(freshInstallation(), target);
    state.ResumeTiming();
    PreviousVersionCopy request;
    request.sourceFolder = source();
    request.dataPath = target;
    qint64 shown = 0;
    // The comma operator stores the first argument, then yields true as the answer to every call.
    request.progress = [&](qint64 done, qint64) { return shown = done, true; };
    const Outcome outcome = CopyPreviousVersion(request);
    if (!outcome.done()) state.SkipWithError("the copy was refused");
    state.counters["files"] = double(previousVersionFiles(source()).found.size());
    state.PauseTiming();
    QDir(target).removeRecursively();
    state.ResumeTiming();
  }
}
// A fixed count keeps the library from choosing its own number of these heavy iterations.
BENCHMARK(PreviousVersion_Copy)->Unit(benchmark::kMillisecond)->Iterations(2);

void PlainCopy(benchmark::State& state) {
  source();
  int run = 0;
  for (auto _ : state) {
    // Making the target folder is part of the timed copy; only its removal is left out.
    const QString target = root().path() + QStringLiteral("/piana%1/").arg(++run);
    copyFolder(source(), target);
    state.PauseTiming();
    QDir(target).removeRecursively();
    state.ResumeTiming();
  }
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
