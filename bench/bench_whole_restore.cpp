// Restoring a whole data folder (the companies file and every company's years) of 100 and of 300 MB
// over the files in place, as the restore window runs it (the archive checked, then restored),
// beside what any careful replacement of the same files takes: every entry inflated into a folder
// of the data folder, each file and the folder synced, and each file renamed into place. And its
// backup, beside a plain `zip -6` of the same files with the archive synced, as a backup is
// written whole and synced.
#include "bench_support.h"
#include "bench_year.h"

#include "archives/backup_archive.h"
#include "archives/program_file_names.h"
#include "common/companies_list.h"
#include "common/records/company_records.h"
#include "common/records/data_files.h"
#include "common/records/file_table.h"
#include "common/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

using namespace zenfo;

// One busy company-year: its sales journal and chart fill most of it.
constexpr int Accounts = 5000;
const int SalesLines = bench::sized(60000, 2000);

// The company `code` on the companies list.
void listCompany(const QString& code) {
  CompanyRecord record;
  record.CompanyName = QStringLiteral("Azienda ") + code;
  record.SlotUsed = 1;
  record.SlotActive = 1;
  bench::mustWrite(workingContext().table<CompanyRecord>().put(code, record, isam::InsertOrReplace));
}

// The data folder: a busy year of company "AB", laid out once, and the companies file listing it.
void layOutBusyFolder() {
  [[maybe_unused]] static const bool laidOut = [] {
    bench::layOutBusyYear(QStringLiteral("2016"), bench::sized(Accounts, 200), SalesLines);
    bench::mustDo(datafiles::create(*findDataFile("dataz"), DataPath + QStringLiteral("dataz")), "a create");
    listCompany(QStringLiteral("AB"));
    return true;
  }();
}

qint64 folderBytes(const QString& folder) {
  qint64 bytes = 0;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) bytes += file.size();
  return bytes;
}

// The archive of the whole data folder once it holds at least `megabytes`: the busy year's files
// copied to as many more companies as that takes, each listed in the companies file.
struct WholeFolder {
  QString zip;
  int files = 0;
  double megabytes = 0;
};
const WholeFolder& wholeFolderArchive(int megabytes) {
  static QTemporaryDir archives;
  static std::map<int, WholeFolder> made;
  static int companies = 0;
  if (const auto found = made.find(megabytes); found != made.end()) return found->second;
  layOutBusyFolder();
  QStringList yearFiles;
  for (const QString& name : QDir(DataPath).entryList(QDir::Files))
    if (name.startsWith(QLatin1String("2016ab"), Qt::CaseInsensitive)) yearFiles << name;
  const qint64 wanted = qint64(bench::sized(megabytes, 2)) << 20;
  while (folderBytes(DataPath) < wanted) {
    const int n = companies++;
    const QString code = QString(QChar(u'C' + n / 26)) + QChar(u'A' + n % 26);
    for (const QString& name : yearFiles) {
      const QString company = name.at(4).isUpper() ? code : code.toLower();
      bench::mustMake(QFile::copy(DataPath + name, DataPath + name.left(4) + company + name.mid(6)), "a company's copy");
    }
    listCompany(code);
  }
  WholeFolder folder;
  folder.zip = archives.filePath(QStringLiteral("cartella%1.zip").arg(megabytes));
  const QStringList files = dataDirectoryFiles(DataPath);
  bench::mustMake(writeBackupArchive(folder.zip, files) == BackupDone, "the archive");
  folder.files = int(files.size());
  folder.megabytes = double(folderBytes(DataPath)) / (1024.0 * 1024.0);
  return made[megabytes] = folder;
}

void WholeFolderRestore(benchmark::State& state) {
  const WholeFolder& folder = wholeFolderArchive(int(state.range(0)));
  QTemporaryDir target;
  const QString targetPath = target.path() + QLatin1Char('/');
  // The first restore fills the folder; the timed ones replace its files, as over the files in use.
  if (restoreBackupArchive(folder.zip, targetPath, true).result != RestoreDone) {
    state.SkipWithError("the restore failed");
    return;
  }
  for (auto _ : state) {
    if (checkBackupArchive(folder.zip, targetPath).result != RestoreDone ||
        restoreBackupArchive(folder.zip, targetPath, true).result != RestoreDone)
      state.SkipWithError("the restore failed");
  }
  state.counters["files"] = folder.files;
  state.counters["MB"] = folder.megabytes;
}
BENCHMARK(WholeFolderRestore)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every entry of `zip` inflated into `staging`, each file synced, the folder synced, then each
// renamed into `folder` and that synced: the least a replacement that survives a power cut does.
bool extractSyncAndRename(const QString& zip, const QString& staging, const QString& folder) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &error);
  if (!archive) return false;
  bool ok = true;
  std::vector<char> buffer(256 * 1024);
  QStringList names;
  for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
    const QString name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    names << name;
    const int out = ::open(QFile::encodeName(staging + name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    zip_file_t* in = zip_fopen_index(archive, zip_uint64_t(i), 0);
    ok = in && out >= 0;
    zip_int64_t got = 0;
    while (ok && (got = zip_fread(in, buffer.data(), buffer.size())) > 0) ok = ::write(out, buffer.data(), size_t(got)) == got;
    ok = ok && got == 0 && ::fsync(out) == 0;
    if (in) zip_fclose(in);
    if (out >= 0) ::close(out);
  }
  zip_discard(archive);
  ok = ok && syncFailure(staging) == 0;
  for (const QString& name : names)
    ok = ok && ::rename(QFile::encodeName(staging + name).constData(), QFile::encodeName(folder + name).constData()) == 0;
  return ok && syncFailure(folder) == 0;
}

void UnzipSyncRename(benchmark::State& state) {
  const WholeFolder& folder = wholeFolderArchive(int(state.range(0)));
  QTemporaryDir target;
  const QString targetPath = target.path() + QLatin1Char('/');
  const QString staging = targetPath + QStringLiteral("estratti/");
  QDir().mkpath(staging);
  if (!extractSyncAndRename(folder.zip, staging, targetPath)) state.SkipWithError("the first extraction failed");
  for (auto _ : state)
    if (!extractSyncAndRename(folder.zip, staging, targetPath)) state.SkipWithError("the extraction failed");
  state.counters["files"] = folder.files;
  state.counters["MB"] = folder.megabytes;
}
BENCHMARK(UnzipSyncRename)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(2);

// The whole folder's backup, as the backup window writes it.
void WholeFolderBackup(benchmark::State& state) {
  wholeFolderArchive(int(state.range(0)));
  const QStringList files = dataDirectoryFiles(DataPath);
  QTemporaryDir out;
  const QString zip = out.filePath(QStringLiteral("copia.zip"));
  for (auto _ : state) {
    QFile::remove(zip);
    if (writeBackupArchive(zip, files) != BackupDone) state.SkipWithError("the backup failed");
  }
  state.counters["MB"] = double(QFileInfo(zip).size()) / (1024.0 * 1024.0);
}
BENCHMARK(WholeFolderBackup)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same files by the zip program at its usual level, the archive then synced.
void PlainZip6(benchmark::State& state) {
  wholeFolderArchive(int(state.range(0)));
  QStringList arguments = {QStringLiteral("-6"), QStringLiteral("-q"), QStringLiteral("-j")};
  QTemporaryDir out;
  const QString zip = out.filePath(QStringLiteral("copia.zip"));
  arguments << zip << dataDirectoryFiles(DataPath);
  for (auto _ : state) {
    QFile::remove(zip);
    QProcess process;
    process.start(QStringLiteral("zip"), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) state.SkipWithError("zip failed (is it installed?)");
    const int fd = ::open(QFile::encodeName(zip).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0 || syncFailure(out.path()) != 0) state.SkipWithError("the archive's sync failed");
    if (fd >= 0) ::close(fd);
  }
  state.counters["MB"] = double(QFileInfo(zip).size()) / (1024.0 * 1024.0);
}
BENCHMARK(PlainZip6)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
