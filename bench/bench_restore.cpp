// Restoring the backup of a busy company-year (5,000 accounts and 60,000 sales journal lines) over
// the files of the data folder: the archive checked, extracted, its data files checked and
// swapped in; beside it the bare extraction of the same archive.
#include "bench_year.h"

#include "archives/backup_archive.h"
#include "archives/program_file_names.h"
#include "common/records/journal_records.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <vector>

namespace {

using namespace zenfo;

constexpr int Accounts = 5000;
constexpr int SalesLines = 60000;

// The archive of the year, made once for the whole run.
const QString& busyYearArchive() {
  static QTemporaryDir folder;
  static const QString path = [] {
    bench::layOutYear(QStringLiteral("2016"));
    bench::putParties(Accounts, QStringLiteral("Cliente "), QStringLiteral("C"), QStringLiteral("00001"));
    VmxClose(AccountFile);
    OpenSalesJournalFile();
    bench::fillRecords<SalesJournalRecord>(1, SalesLines, [](int i, SalesJournalRecord& r) {
      r.Month = QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
      r.VatCode = QStringLiteral("22");
      r.TaxableAmount = 100.0 + i % 997;
      r.VatAmount = r.TaxableAmount * 0.22;
    });
    CloseSalesJournalFile();
    const QString zip = folder.filePath(QStringLiteral("anno.zip"));
    writeBackupArchive(zip, dataDirectoryFiles(DataPath));
    return zip;
  }();
  return path;
}

void BM_RestoreBusyYear(benchmark::State& state) {
  const QString& zip = busyYearArchive();
  QTemporaryDir target;
  const QString targetPath = target.path() + QLatin1Char('/');
  // The first restore fills the folder; the timed ones replace its files, as over the files in use.
  if (restoreBackupArchive(zip, targetPath, true).result != RestoreDone) {
    state.SkipWithError("the restore failed");
    return;
  }
  // As the restore window runs it: the archive checked, then restored.
  for (auto _ : state) {
    if (checkBackupArchive(zip, targetPath).result != RestoreDone ||
        restoreBackupArchive(zip, targetPath, true).result != RestoreDone)
      state.SkipWithError("the restore failed");
  }
  state.counters["archive_MB"] = double(QFileInfo(zip).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RestoreBusyYear)->Unit(benchmark::kMillisecond);

// The baseline: the same archive's entries only extracted into a folder, nothing checked.
void BM_BareExtraction(benchmark::State& state) {
  const QByteArray zipName = QFile::encodeName(busyYearArchive());
  QTemporaryDir target;
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    int error = 0;
    zip_t* archive = zip_open(zipName.constData(), ZIP_RDONLY, &error);
    if (!archive) {
      state.SkipWithError("the archive does not open");
      return;
    }
    bool whole = true;
    for (zip_int64_t i = 0, n = zip_get_num_entries(archive, 0); i < n && whole; ++i) {
      zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
      QFile out(target.filePath(QString::number(i)));
      whole = entry && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
      for (zip_int64_t got; whole && (got = zip_fread(entry, buffer.data(), buffer.size())) > 0;)
        whole = out.write(buffer.data(), got) == got;
      if (entry) zip_fclose(entry);
    }
    zip_discard(archive);
    if (!whole) state.SkipWithError("an entry was not extracted");
  }
}
BENCHMARK(BM_BareExtraction)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
